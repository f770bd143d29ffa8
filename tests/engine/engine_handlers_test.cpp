/*
 * Calls the main form's click handlers directly, as a player's clicks would, and checks what a new
 * game, a replay, a custom board, an answer check and a hint do to the game. The state under test
 * lies in two places: the texts of the form's grid and name box, and global variables such as
 * GivenCells, SolutionCells, CommittedCells and GameActive. The fixture builds a new form for each
 * test, and its helpers read or write that state. Tests prepare a board, often take a Snapshot,
 * click, then compare the state and the messages collected since the last takeMessages call.
 */
#include "app/gamestate.h"
#include "app/mainform.h"
#include "engine/check.h"
#include "engine/gameroutines.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "enginetestdata.h"
#include "platform/stringgrid.h"
#include "solvertestboards.h"
#include "support/testenv.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace kalvo {
namespace {

using test::Template1;

// The tests compare these texts whole with the messages shown, so a change of wording or
// punctuation in the game must be made here too.
const QString EmptyLibrary = QStringLiteral("当前游戏没有任何模板，请先输入模板后再进行游戏！");
const QString Damaged = QStringLiteral("模板文件已损坏或丢失，无法开始新游戏！");
const QString Unfinished = QStringLiteral("游戏未完成，不能检查答案！");
const QString Right = QStringLiteral("真棒！你答对了  ^o^  ！！！");
const QString Wrong = QStringLiteral("抱歉！答案错误，请再接再厉！！！");

// Everything a command could change.
struct Snapshot {
    CellArray grid, solution, given, committed;
    bool active;
    QString saveName;
    int col, row;
    // Compares every member, so a field added here and filled in snapshot() is covered at once by
    // each test that expects no change.
    bool operator==(const Snapshot&) const = default;
};

class EngineHandlersTest : public test::KalvoTest {
  protected:
    void SetUp() override {
        KalvoTest::SetUp();
        form = std::make_unique<TForm1>(); // start-up writes zuvo.ini into the scratch folder
        // Some tests set the global TemplateCount to 0 or 1. Building the form has to bring it
        // back to 95, and this stops a test that would otherwise start from a changed count.
        ASSERT_EQ(TemplateCount, 95);
        ASSERT_TRUE(takeMessages().isEmpty());
        // Seeded after the form is built, so that random draws during start-up, if there are any,
        // cannot shift the sequence a test gets.
        SetRandomSeedForTesting(20240611u);
    }
    void TearDown() override {
        // The seed is not part of the form and would outlast this test. The form is then destroyed
        // before the base class tears down, the reverse of the order in SetUp.
        SetRandomSeedForTesting(std::nullopt);
        form.reset();
        KalvoTest::TearDown();
    }

    QString grid(int col, int row) const { return form->StringGrid1->Cells(col, row); }
    // Indexes run down the columns: CellIndex(col, row) is col * 9 + row, so column 1, row 0 is 9
    // and column 0, row 1 is 1.
    CellArray gridTexts() const {
        CellArray texts;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row)
                texts[static_cast<std::size_t>(CellIndex(col, row))] = grid(col, row);
        return texts;
    }
    // Writes the grid's texts only and leaves CommittedCells alone, so a handler tested after it
    // has to go by what the grid shows.
    void setGrid(const CellArray& texts) {
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row)
                form->StringGrid1->SetCells(col, row, texts[static_cast<std::size_t>(CellIndex(col, row))]);
    }
    Snapshot snapshot() const {
        // The values are matched to the members of Snapshot by position, so both must keep the
        // same order.
        return {gridTexts(), SolutionCells,       GivenCells, CommittedCells,
                GameActive,  form->Edit1->text(), CurrentCol, CurrentRow};
    }
    // The first cell that the puzzle left empty.
    int firstBlank() const {
        // Searches column by column. Callers use the result as an index without testing for -1, so
        // a puzzle with blanks must be in place first.
        for (int i = 0; i < 81; ++i)
            if (GivenCells[static_cast<std::size_t>(i)].isEmpty())
                return i;
        return -1;
    }
    // The inverse of CellIndex: 17 gives column 1, row 8. It sets the globals directly, without
    // touching the grid control.
    void select(int i) {
        CurrentCol = i / 9;
        CurrentRow = i % 9;
    }

    std::unique_ptr<TForm1> form;
};

// ---- New game

struct LevelButtonCase {
    const char* name;
    // A pointer to member, because the cases are made before any form exists; the test applies it
    // to its own form.
    QRadioButton* TForm1::*button;
    // Both bounds are inclusive. The ranges of the six levels do not overlap, so a puzzle dealt
    // for another level fails the test.
    int lowest; // cells emptied
    int highest;
};
// GoogleTest finds this by argument type and prints the name for a failing case instead of the
// object's bytes.
void PrintTo(const LevelButtonCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class NewGameLevelTest : public EngineHandlersTest, public ::testing::WithParamInterface<LevelButtonCase> {};

TEST_P(NewGameLevelTest, DealsAPuzzleOfTheSelectedLevel) {
    const LevelButtonCase& c = GetParam();
    (form.get()->*c.button)->setChecked(true);
    TemplateCount = 1; // every game then turns template 1
    // With one template left, the solution must equal one of its four turns. The givens
    // TransformTemplate also fills in are not needed here.
    CellArray orientations[4];
    for (int s = 0; s < 4; ++s) {
        CellArray given;
        TransformTemplate(Template1, s, orientations[s], given);
    }
    // Not the (0, 0) of start-up, so a new game that reset the selection would be noticed.
    CurrentCol = 4;
    CurrentRow = 7;
    // The deal is random, so one game would say little about the range. The name is typed again
    // each round, so that each new game has something to clear.
    for (int game = 0; game < 20; ++game) {
        form->Edit1->setText(QStringLiteral("存档"));
        form->SpeedButton1Click();
        EXPECT_TRUE(std::find(std::begin(orientations), std::end(orientations), SolutionCells) !=
                    std::end(orientations));
        int emptied = 0;
        for (std::size_t i = 0; i < 81; ++i) {
            if (GivenCells[i].isEmpty())
                ++emptied;
            else
                ASSERT_EQ(GivenCells[i], SolutionCells[i]) << i;
        }
        EXPECT_GE(emptied, c.lowest);
        EXPECT_LE(emptied, c.highest);
        EXPECT_EQ(gridTexts(), GivenCells);
        EXPECT_EQ(CommittedCells, GivenCells);
        EXPECT_TRUE(GameActive);
        EXPECT_TRUE(form->Edit1->text().isEmpty());
        EXPECT_EQ(CurrentCol, 4);
        EXPECT_EQ(CurrentRow, 7);
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(SixButtons, NewGameLevelTest,
                         ::testing::Values(LevelButtonCase{"Preschool", &TForm1::RadioButton6, 33, 36},
                                           LevelButtonCase{"Primary", &TForm1::RadioButton1, 38, 42},
                                           LevelButtonCase{"Secondary", &TForm1::RadioButton2, 45, 47},
                                           LevelButtonCase{"University", &TForm1::RadioButton3, 48, 52},
                                           LevelButtonCase{"Doctor", &TForm1::RadioButton4, 55, 57},
                                           LevelButtonCase{"Postdoc", &TForm1::RadioButton5, 58, 62}),
                         [](const auto& c) { return std::string(c.param.name); });

// Keeps all 95 numbered entries and the matching count, so the only thing wrong is that each
// template has 80 characters instead of 81.
QByteArray LibraryOfShortTemplates() {
    QByteArray text = "[moban]\r\n";
    for (int k = 1; k <= 95; ++k)
        text += QByteArray::number(k) + '=' + Template1.left(80).toLatin1() + "\r\n";
    return text + "[game]\r\nbianhao=95\r\n";
}

struct RefusalCase {
    const char* name;
    // Runs after the form is built, so start-up has seen a good library and the damage is first
    // met by the click. The empty library is made through TemplateCount, with the file left
    // intact.
    std::function<void(const QString& libraryFile)> spoil;
    QString message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class NewGameRefusalTest : public EngineHandlersTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused new game leaves everything as it was: before any game, and with a game in play.
TEST_P(NewGameRefusalTest, ShowsItsMessageAndChangesNothing) {
    const RefusalCase& c = GetParam();
    c.spoil(file(QStringLiteral("zuvo.ini")));

    // First round: no game has been started, so a refusal must not start one either.
    const Snapshot fresh = snapshot();
    form->SpeedButton1Click();
    EXPECT_EQ(takeMessages(), QStringList{c.message});
    EXPECT_TRUE(snapshot() == fresh);

    // A puzzle in play with a player's digit, built by the routines a new game uses.
    TransformTemplate(Template1);
    BlankCells();
    // Comes after BlankCells because it copies the givens to the board; run earlier, it would show
    // cells that are emptied afterwards.
    RestoreBoard();
    GameActive = true;
    const int blank = firstBlank();
    // The digit goes into both the grid and CommittedCells, so losing either copy makes the
    // snapshots differ.
    form->StringGrid1->SetCells(blank / 9, blank % 9, QStringLiteral("1"));
    CommittedCells[static_cast<std::size_t>(blank)] = QStringLiteral("1");
    form->Edit1->setText(QStringLiteral("存档"));
    const Snapshot playing = snapshot();
    form->SpeedButton1Click();
    EXPECT_EQ(takeMessages(), QStringList{c.message});
    EXPECT_TRUE(snapshot() == playing);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, NewGameRefusalTest,
    ::testing::Values(
        RefusalCase{"EmptyLibrary", [](const QString&) { TemplateCount = 0; }, EmptyLibrary},
        RefusalCase{"FileDeleted", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }, Damaged},
        RefusalCase{"FileOverwritten", [](const QString& f) { test::WriteBytes(f, "not a library\r\n"); },
                    Damaged},
        RefusalCase{"TemplatesTooShort",
                    [](const QString& f) { test::WriteBytes(f, LibraryOfShortTemplates()); }, Damaged}),
    [](const auto& c) { return std::string(c.param.name); });

// The library is plain text anyone may edit; what follows a template's 81st character is not read.
TEST_F(EngineHandlersTest, NewGamePlaysATemplateWithMoreThanEightyOneCharacters) {
    QByteArray text = "[moban]\r\n";
    for (int k = 1; k <= 95; ++k)
        text +=
            QByteArray::number(k) + '=' + Template1.toLatin1() + "0x; \xb8\xbd\xd7\xa2\r\n"; // "附注" in GBK
    test::WriteBytes(file(QStringLiteral("zuvo.ini")), text + "[game]\r\nbianhao=95\r\n");

    form->SpeedButton1Click();
    EXPECT_TRUE(takeMessages().isEmpty());
    ASSERT_TRUE(GameActive);
    QString solution;
    // The turn is random, so the digits are compared without regard to order. With both ends
    // given, is_permutation also requires equal lengths, so a cell that took in extra characters
    // would fail.
    for (const QString& cell : SolutionCells)
        solution += cell;
    EXPECT_TRUE(std::is_permutation(solution.begin(), solution.end(), Template1.begin(), Template1.end()))
        << solution.toStdString();
}

TEST_F(EngineHandlersTest, ReplayLeavesOnlyTheGivens) {
    form->SpeedButton1Click();
    const int blank = firstBlank();
    form->StringGrid1->SetCells(blank / 9, blank % 9, QStringLiteral("9"));
    CommittedCells[static_cast<std::size_t>(blank)] = QStringLiteral("9");
    form->N18Click();
    EXPECT_EQ(gridTexts(), GivenCells);
    EXPECT_EQ(CommittedCells, GivenCells);
}

TEST_F(EngineHandlersTest, CustomBoardEmptiesEverythingButTheSolution) {
    form->SpeedButton1Click();
    const CellArray solution = SolutionCells;
    form->Edit1->setText(QStringLiteral("存档"));
    form->SpeedButton2Click();
    // A default CellArray holds 81 empty strings, which is what an empty board reads as.
    EXPECT_EQ(gridTexts(), CellArray{});
    EXPECT_EQ(GivenCells, CellArray{});
    EXPECT_EQ(CommittedCells, CellArray{});
    EXPECT_EQ(SolutionCells, solution);
    EXPECT_TRUE(GameActive);
    // Unlike a new game, a custom board keeps the name in the box.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("存档"));
}

// ---- Answer check

enum class Board { NoGame, NewPuzzle, ValidGridOtherThanTheSolution, CustomBoardOfFives };

// check_test.cpp has a type of the same name; both are in unnamed namespaces, so they stay
// separate.
struct CheckCase {
    const char* name;
    Board board;
    QStringList messages;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerCheckTest : public EngineHandlersTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AnswerCheckTest, ShowsOneVerdictAndChangesNothing) {
    switch (GetParam().board) {
    case Board::NoGame:
        // A complete, right grid without a game: silence can then only come from GameActive being
        // false, not from an empty board.
        setGrid(test::BoardOf(Template1));
        break;
    case Board::NewPuzzle:
        form->SpeedButton1Click();
        break;
    case Board::ValidGridOtherThanTheSolution: {
        form->SpeedButton1Click();
        // The solution turned half round is another valid grid.
        CellArray other;
        // Position p goes to 80 - p, so column and row both become 8 minus themselves: 10, which
        // is (1, 1), goes to 70, which is (7, 7). Rows, columns and boxes stay whole.
        for (std::size_t p = 0; p < 81; ++p)
            other[80 - p] = SolutionCells[p];
        ASSERT_NE(other, SolutionCells);
        setGrid(other);
        break;
    }
    case Board::CustomBoardOfFives:
        form->SpeedButton2Click();
        setGrid(test::BoardOf(QString(81, QLatin1Char('5'))));
        break;
    }
    const Snapshot before = snapshot();
    form->SpeedButton7Click();
    // The list must match exactly, so a message left by dealing the board would fail here too.
    EXPECT_EQ(takeMessages(), GetParam().messages);
    EXPECT_TRUE(snapshot() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, AnswerCheckTest,
    ::testing::Values(CheckCase{"NoGame", Board::NoGame, {}},
                      CheckCase{"NewPuzzle", Board::NewPuzzle, {Unfinished}},
                      CheckCase{
                          "ValidGridOtherThanTheSolution", Board::ValidGridOtherThanTheSolution, {Right}},
                      CheckCase{"CustomBoardOfFives", Board::CustomBoardOfFives, {Wrong}}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Hint

TEST_F(EngineHandlersTest, HintReplacesAWrongDigitAndReplayTakesItBack) {
    form->SpeedButton1Click();
    const int i = firstBlank();
    const auto at = static_cast<std::size_t>(i);
    // Any digit other than the solution's will do, so 1 is used unless the solution has 1 there.
    const QString wrongDigit =
        SolutionCells[at] == QStringLiteral("1") ? QStringLiteral("2") : QStringLiteral("1");
    form->StringGrid1->SetCells(i / 9, i % 9, wrongDigit);
    CommittedCells[at] = wrongDigit;
    select(i);

    // All other digits are givens, so the board agrees with the solution and the hint must be the
    // solution's digit. The wrong digit stands in the selected cell, which the hint may replace.
    form->SpeedButton6Click();
    EXPECT_EQ(grid(i / 9, i % 9), SolutionCells[at]);
    EXPECT_EQ(CommittedCells[at], SolutionCells[at]);
    EXPECT_TRUE(GivenCells[at].isEmpty()) << "a revealed digit does not become a given";

    form->N18Click();
    EXPECT_TRUE(grid(i / 9, i % 9).isEmpty());
    EXPECT_TRUE(CommittedCells[at].isEmpty());
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(EngineHandlersTest, HintIgnoresAGiven) {
    form->SpeedButton1Click();
    // Needs no bound: the hardest level empties at most 62 of the 81 cells.
    int i = 0;
    while (GivenCells[static_cast<std::size_t>(i)].isEmpty())
        ++i;
    select(i);
    // Were the given not respected, the cell would take this digit.
    SolutionCells[static_cast<std::size_t>(i)] =
        GivenCells[static_cast<std::size_t>(i)] == QStringLiteral("1") ? QStringLiteral("2")
                                                                       : QStringLiteral("1");
    // Taken after the solution is altered, so that change is not mistaken for one made by the
    // hint.
    const Snapshot before = snapshot();
    form->SpeedButton6Click();
    EXPECT_TRUE(snapshot() == before);
}

// Start-up leaves the selection on cell (0, 0). A custom board keeps the last puzzle's solution,
// whose top-left digit, put elsewhere in the top row, would now repeat: the hint gives a digit that
// fits the board instead.
TEST_F(EngineHandlersTest, HintOnACustomBoardFitsTheBoardNotTheLastPuzzle) {
    form->SpeedButton1Click();
    form->SpeedButton2Click();
    ASSERT_EQ(CurrentCol, 0);
    ASSERT_EQ(CurrentRow, 0);
    const QString stale = SolutionCells[0];
    // Same row as the selected cell, so the old solution's digit for (0, 0) can no longer go
    // there.
    form->StringGrid1->SetCells(4, 0, stale);
    form->SpeedButton6Click();
    EXPECT_TRUE(takeMessages().isEmpty());
    const QString digit = grid(0, 0);
    ASSERT_FALSE(digit.isEmpty());
    EXPECT_NE(digit, stale);
    EXPECT_EQ(CommittedCells[0], digit);
    EXPECT_GT(solver::CountSolutions(DigitsOf(gridTexts()), 1), 0);
}

// No puzzle since start means no solution at all: the hint still gives a digit that fits.
TEST_F(EngineHandlersTest, HintOnACustomBoardBeforeAnyPuzzleFitsTheBoard) {
    form->SpeedButton2Click();
    form->StringGrid1->SetCells(0, 0, QStringLiteral("7"));
    CommittedCells[0] = QStringLiteral("7");
    // Column 0, row 1, directly below the 7, so a hint of 7 would repeat it in the column.
    select(CellIndex(0, 1));
    form->SpeedButton6Click();
    const QString digit = grid(0, 1);
    ASSERT_FALSE(digit.isEmpty());
    EXPECT_NE(digit, QStringLiteral("7"));
    EXPECT_EQ(CommittedCells[1], digit);
    EXPECT_EQ(grid(0, 0), QStringLiteral("7"));
}

// The player fills the puzzle towards its other solution: the hint follows it, where the puzzle's
// solution would repeat the player's digit.
TEST_F(EngineHandlersTest, HintFollowsTheSolutionThePlayerTook) {
    const CellArray two = test::TwoSolutionPuzzle();
    GivenCells = two;
    SolutionCells = test::Solved1();
    RestoreBoard();
    GameActive = true;
    form->StringGrid1->SetCells(0, 0, QStringLiteral("7")); // predicted only: the text is what counts
    // The stored solution has 7 in this cell, which the player's 7 in the same row rules out; the
    // puzzle's other solution has 5.
    select(CellIndex(1, 0));
    form->SpeedButton6Click();
    EXPECT_EQ(grid(1, 0), QStringLiteral("5"));
    EXPECT_EQ(CommittedCells[static_cast<std::size_t>(CellIndex(1, 0))], QStringLiteral("5"));
    EXPECT_TRUE(takeMessages().isEmpty());
}

// With a mistake on the board no digit can be given: the player is told, and nothing changes.
TEST_F(EngineHandlersTest, HintOnABoardWithNoSolutionSaysSoAndChangesNothing) {
    // Both rounds share one form. Setting the arrays and calling RestoreBoard clears what the
    // first round left.
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom board" : "puzzle");
        GivenCells = custom ? CellArray{} : test::OneSolutionPuzzle();
        SolutionCells = test::Solved1();
        RestoreBoard();
        GameActive = true;
        if (custom)
            setGrid(test::NoSolutionBoard());
        else
            form->StringGrid1->SetCells(3, 3, QStringLiteral("1")); // row 4 already has its 1
        // Away from the puzzle's mistake at (3, 3): a wrong digit in the selected cell itself
        // would be replaced, not refused.
        select(CellIndex(8, 8));
        const Snapshot before = snapshot();
        form->SpeedButton6Click();
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral(
                      "现在的盘面无解，有数字填错了，所以无法提示。按 Shift+F2 可以查看错误。")});
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(EngineHandlersTest, HintBeforeAnyGameDoesNothing) {
    // Gives the hint a digit it could write into the selected empty cell, so only the missing game
    // holds it back.
    SolutionCells = test::BoardOf(Template1);
    const Snapshot before = snapshot();
    form->SpeedButton6Click();
    EXPECT_TRUE(snapshot() == before);
}

} // namespace
} // namespace kalvo
