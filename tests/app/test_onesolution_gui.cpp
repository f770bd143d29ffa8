// Ctrl+U, puzzles of one solution for new games: the key and its message, the choice in the saves
// file and after a restart, and the new games it makes at every level.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "app/onesolutionmode.h"
#include "board/boardview.h"
#include "engine/check.h"
#include "engine/generation.h"
#include "engine/levelpuzzles.h"
#include "engine/random.h"
#include "engine/rating.h"
#include "engine/steps.h"
#include "platform/inifile.h"
#include "platform/listcontrols.h"
#include "platform/stringgrid.h"
#include "support/testenv.h"

#include <QApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace kalvo;
using kalvo::test::KalvoTest;

namespace {

class OneSolutionKey : public KalvoTest {
  protected:
    void TearDown() override {
        SetRandomSeedForTesting(std::nullopt);
        KalvoTest::TearDown();
    }
    static void press(TForm1& form, const QKeySequence& key) {
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : &form, key);
    }
    QString stored() const {
        return IniFile(file(QStringLiteral("inzuvo.ini")))
            .ReadString(QStringLiteral("jbcolor"), QStringLiteral("weiyijie"), QStringLiteral("missing"));
    }
};

int Givens() {
    return static_cast<int>(
        std::count_if(GivenCells.begin(), GivenCells.end(), [](const QString& v) { return !v.isEmpty(); }));
}

} // namespace

// The key turns the mode on and off, says so each time, and writes the choice at once beside the
// gradient settings, which stay as they were; the list of saves does not show the section.
TEST_F(OneSolutionKey, TogglesSaysTheNewStateAndKeepsItInTheSettingsSection) {
    kalvo::test::WriteBytes(file(QStringLiteral("inzuvo.ini")), "[jbcolor]\r\nqishi=clRed\r\n");
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_FALSE(OneSolutionMode());
    // "新 游 戏"'s tooltip says which way new games are cut, and follows the key.
    EXPECT_TRUE(form.SpeedButton1->toolTip().endsWith(QStringLiteral("Ctrl+U（现在关着）")))
        << form.SpeedButton1->toolTip().toStdString();
    press(form, QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(takeMessages(), QStringList{OneSolutionModeWords(true)});
    EXPECT_EQ(stored(), "1");
    EXPECT_TRUE(OneSolutionMode());
    EXPECT_TRUE(form.SpeedButton1->toolTip().endsWith(QStringLiteral("Ctrl+U（现在开着）")));
    // Typed on the board as well as elsewhere: the key types nothing there.
    form.StringGrid1->setFocus(Qt::OtherFocusReason);
    press(form, QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(takeMessages(), QStringList{OneSolutionModeWords(false)});
    EXPECT_TRUE(OneSolutionModeWords(false).contains(QStringLiteral("可能有多个解")));
    EXPECT_TRUE(form.SpeedButton1->toolTip().endsWith(QStringLiteral("Ctrl+U（现在关着）")));
    EXPECT_EQ(stored(), "0");
    EXPECT_EQ(IniFile(file(QStringLiteral("inzuvo.ini")))
                  .ReadString(QStringLiteral("jbcolor"), QStringLiteral("qishi"), QString()),
              "clRed");
    form.N3Click();
    EXPECT_EQ(form.ListBox1->count(), 0);
}

// On after a restart; "新 游 戏" and Ctrl+N then cut puzzles of one solution that the step finder explains to
// the end, at every level, with the level's drawn number of givens or more, never fewer than it allows.
TEST_F(OneSolutionKey, KeptAfterARestartAndNewGamesKeepThePromiseAtEveryLevel) {
    {
        TForm1 form;
        form.OneSolutionKey();
        form.FormClose();
    }
    takeMessages();
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(OneSolutionMode());
    EXPECT_TRUE(form.SpeedButton1->toolTip().endsWith(QStringLiteral("Ctrl+U（现在开着）")));
    const struct {
        QRadioButton* button;
        Level level;
    } levels[] = {{form.RadioButton6, Level::Preschool}, {form.RadioButton1, Level::Primary},
                  {form.RadioButton2, Level::Secondary}, {form.RadioButton3, Level::University},
                  {form.RadioButton4, Level::Doctor},    {form.RadioButton5, Level::Postdoc}};
    for (const auto& l : levels) {
        l.button->setChecked(true);
        const LevelRange range = RangeOf(l.level);
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(l.button->text().toStdString() + " seed " + std::to_string(seed));
            SetRandomSeedForTesting(seed);
            // The button and its key, in turn.
            if (seed % 2 == 0)
                press(form, QKeySequence(Qt::CTRL | Qt::Key_N));
            else
                form.SpeedButton1->click();
            const int givens = Givens();
            EXPECT_GE(givens, 81 - range.base - range.span + 1);
            EXPECT_LE(givens, 81 - range.base);
            const solver::Digits puzzle = DigitsOf(GivenCells);
            EXPECT_EQ(solver::CountSolutions(puzzle, 2), 1);
            EXPECT_TRUE(solver::SolvesStepByStep(puzzle));
            // A step of the level's techniques, and none harder.
            const solver::Rating rating = solver::RateBoard(puzzle, true);
            EXPECT_TRUE(rating.solved);
            EXPECT_TRUE(solver::LevelBand(static_cast<int>(l.level)).Holds(rating.score)) << rating.score;
            EXPECT_EQ(DigitsOf(SolutionCells), *solver::Solve(puzzle));
            for (std::size_t i = 0; i < 81; ++i)
                if (!GivenCells[i].isEmpty()) {
                    EXPECT_EQ(GivenCells[i], SolutionCells[i]);
                }
            EXPECT_EQ(BoardTexts(*form.StringGrid1), GivenCells);
        }
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

// A puzzle put in play as the command line's --puzzle does: what the paste key leaves.
TEST_F(OneSolutionKey, APuzzleFromTheCommandLineIsInPlayAsPasted) {
    TForm1 form;
    form.show();
    const std::string line =
        "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
    const solver::ParsedPuzzle parsed = solver::ReadPuzzleText(line);
    ASSERT_EQ(parsed.error, solver::PuzzleTextError::None);
    form.StartPastedPuzzle(parsed);
    EXPECT_TRUE(GameActive);
    EXPECT_EQ(solver::PuzzleText(DigitsOf(GivenCells)), line);
    EXPECT_EQ(DigitsOf(SolutionCells), parsed.solution);
    EXPECT_EQ(BoardTexts(*form.StringGrid1), GivenCells);
    EXPECT_TRUE(takeMessages().isEmpty());
}
