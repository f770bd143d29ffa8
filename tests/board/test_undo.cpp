// Undo and redo through the window: each kind of step made, taken back and made again by the keys,
// with both layers, prediction mode and what the board draws and tells screen readers checked; the
// commands that start a new history; keys that type nothing and releases that commit nothing.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "board/boardview.h"
#include "board/cellentry.h"
#include "platform/stringgrid.h"
#include "support/boardwindow.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace kalvo;
using kalvo::test::BoardWindow;

namespace {

std::size_t idx(int col, int row) {
    return std::size_t(CellIndex(col, row));
}

const QColor Green(0x00, 0x80, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// The board as the player has it: both layers of every cell and prediction mode.
struct Shown {
    CellArray texts;
    CellArray committed;
    bool prediction = false;
    bool operator==(const Shown&) const = default;
};

// Failures show the two layers as board texts, '-' for an empty cell.
void PrintTo(const Shown& s, std::ostream* os) {
    auto line = [](const CellArray& cells) {
        std::string text;
        for (const QString& c : cells)
            text += c.isEmpty() ? "-" : c.toStdString();
        return text;
    };
    *os << "texts " << line(s.texts) << " committed " << line(s.committed)
        << (s.prediction ? " prediction" : "");
}

// What the player sees: each cell's picture, or else its text, and the mode.
std::pair<CellArray, bool> Looks(const Shown& s) {
    CellArray cells;
    for (std::size_t i = 0; i < 81; ++i)
        cells[i] = PictureDigit(s.committed[i]) ? QStringLiteral("picture ") + s.committed[i] : s.texts[i];
    return {cells, s.prediction};
}

class Undo : public BoardWindow {
  public:
    void redoShiftZ() { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    Shown shown() const {
        Shown s;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                s.texts[idx(col, row)] = grid->Cells(col, row);
                s.committed[idx(col, row)] = CommittedCells[idx(col, row)];
            }
        s.prediction = form->N9->isChecked();
        return s;
    }

    // What the screen shows agrees with the layers: a committed digit's picture, or else the cream
    // cell with its text in the mode's colour; the menu and font follow the mode; screen readers
    // read what the cell shows.
    void expectDrawn(const Shown& s) {
        EXPECT_EQ(form->N11->isEnabled(), s.prediction);
        EXPECT_EQ(form->N12->isEnabled(), s.prediction);
        const QColor font = s.prediction ? Red : Green;
        EXPECT_EQ(grid->FontColor(), font);
        QApplication::processEvents();
        const QPoint at = grid->mapTo(form.get(), QPoint(0, 0));
        const QImage board = form->screen()
                                 ->grabWindow(form->winId(), at.x(), at.y(), grid->width(), grid->height())
                                 .toImage();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        ASSERT_TRUE(table && table->tableInterface());
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
                // Inside the rim, where the box lines and the focus frame lie.
                const QImage inner = board.copy(grid->CellRect(col, row).adjusted(4, 4, -4, -4))
                                         .convertToFormat(QImage::Format_RGB32);
                const QString& committed = s.committed[idx(col, row)];
                const QString& text = s.texts[idx(col, row)];
                if (const int digit = PictureDigit(committed)) {
                    QImage square(50, 50, QImage::Format_RGB32);
                    square.fill(Qt::white);
                    QPainter(&square).drawImage(0, 0,
                                                QImage(QStringLiteral(":/digits/classic/%1.png").arg(digit)));
                    EXPECT_EQ(inner, square.copy(4, 4, 42, 42));
                } else {
                    EXPECT_NE(inner.pixelColor(0, 0), QColor(Qt::white)) << "no picture";
                    bool inFont = false;
                    for (int y = 0; y < inner.height(); ++y)
                        for (int x = 0; x < inner.width(); ++x)
                            inFont |= inner.pixelColor(x, y) == font;
                    EXPECT_EQ(inFont, !text.isEmpty()) << "the text " << text.toStdString();
                }
                const unsigned marks = ShownDigit(text, committed).isEmpty() ? grid->Marks(col, row) : 0u;
                EXPECT_EQ(table->tableInterface()->cellAt(row, col)->text(QAccessible::Name),
                          DescribeCell(col, row, text, committed, !GivenCells[idx(col, row)].isEmpty(), marks)
                              .name);
            }
    }
};

// ---- Each kind of step --------------------------------------------------------------------------

struct StepCase {
    const char* name;
    std::function<void(Undo&)> prepare; // the board before, the cell (4,4) current
    std::function<void(Undo&)> make;    // the step
    int cells;                          // the cells the step changes
};

class Steps : public Undo, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, MadeUndoneAndRedone) {
    const StepCase& c = GetParam();
    startGame();
    c.prepare(*this);
    form->StartNewHistory(); // the prepared board, prediction mode included, is where the step starts
    click(4, 4);
    const Shown before = shown();
    c.make(*this);
    const Shown after = shown();
    ASSERT_NE(after, before);
    int changed = 0;
    for (std::size_t i = 0; i < 81; ++i)
        changed += after.texts[i] != before.texts[i] || after.committed[i] != before.committed[i];
    EXPECT_EQ(changed, c.cells);
    EXPECT_EQ(form->BoardHistory.UndoCount(), 1u) << "one command, one step";

    click(7, 2); // away, so that the undo has something to show
    undo();
    EXPECT_EQ(shown(), before);
    expectDrawn(before);
    if (c.cells == 1)
        EXPECT_EQ(std::pair(CurrentCol, CurrentRow), std::pair(4, 4)) << "the changed cell is made current";
    else
        EXPECT_EQ(std::pair(CurrentCol, CurrentRow), std::pair(7, 2)) << "a whole layer has no one place";
    EXPECT_TRUE(takeMessages().isEmpty());

    redo();
    EXPECT_EQ(shown(), after);
    expectDrawn(after);
    undo();
    EXPECT_EQ(shown(), before);
    redoShiftZ();
    EXPECT_EQ(shown(), after);
    expectDrawn(after);

    // At either end the keys do nothing, silently.
    redo();
    EXPECT_EQ(shown(), after);
    undo();
    undo();
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(takeMessages().isEmpty());
}

void predictionOn(Undo& u) {
    u.form->N9->trigger();
}

// The tentative layer: (1,1) a 4 typed over a committed 5, (2,1) a 3 typed into an empty cell, (3,1)
// a committed 7 whose text was emptied in normal mode.
void tentatives(Undo& u) {
    u.setCell(1, 1, "4", "5");
    u.setCell(2, 1, "3", "");
    u.setCell(3, 1, "", "7");
    predictionOn(u);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, Steps,
    ::testing::Values(
        StepCase{"DigitKeyOnEmptyCell", [](Undo&) {}, [](Undo& u) { u.key(Qt::Key_5); }, 1},
        StepCase{"DigitKeyOverCommittedDigit", [](Undo& u) { u.setCell(4, 4, "2", "2"); },
                 [](Undo& u) { u.key(Qt::Key_6); }, 1},
        StepCase{"BackspaceEmptiesTheText", [](Undo& u) { u.setCell(4, 4, "2", ""); },
                 [](Undo& u) { u.key(Qt::Key_Backspace); }, 1},
        StepCase{"ClearCurrentCell", [](Undo& u) { u.setCell(4, 4, "2", "2"); },
                 [](Undo& u) {
                     u.form->PopupMenu1Popup();
                     u.form->N20->trigger();
                 },
                 1},
        StepCase{"HintByButton", [](Undo& u) { u.setCell(4, 4, "2", ""); },
                 [](Undo& u) { u.form->SpeedButton6->click(); }, 1},
        // A 5 under the given 5 of its column: the hint replaces it.
        StepCase{"HintByKey", [](Undo& u) { u.setCell(4, 4, "5", "5"); }, [](Undo& u) { u.key(Qt::Key_F3); },
                 1},
        StepCase{"TentativeDigit",
                 [](Undo& u) {
                     u.setCell(4, 4, "", "");
                     predictionOn(u);
                 },
                 [](Undo& u) { u.key(Qt::Key_8); }, 1},
        StepCase{"TentativeEmptied",
                 [](Undo& u) {
                     u.setCell(4, 4, "2", "");
                     predictionOn(u);
                 },
                 [](Undo& u) { u.key(Qt::Key_0); }, 1},
        StepCase{"ApplyTheTentativeLayer", tentatives, [](Undo& u) { u.form->N12->trigger(); }, 3},
        StepCase{"DiscardTheTentativeLayer", tentatives, [](Undo& u) { u.form->N11->trigger(); }, 3},
        StepCase{"Replay",
                 [](Undo& u) {
                     u.setCell(4, 4, "2", "2");
                     u.setCell(5, 5, "3", "");
                 },
                 [](Undo& u) {
                     u.form->PopupMenu1Popup(); // the menu offers it once a game is in play
                     u.form->N18->trigger();
                 },
                 2}),
    [](const auto& p) { return std::string(p.param.name); });

// A key that changes only the text under a drawn digit's picture leaves the board as it looked: no
// step. It joins the step before, so that the next Ctrl+Z brings back the board as it was before that
// step, which the player can see, hidden text and all.
TEST_F(Undo, AChangeUnderAPictureIsNoStep) {
    const struct {
        const char* what;
        bool prediction;
        Qt::Key key;
    } cases[] = {
        {"Backspace", false, Qt::Key_Backspace}, {"Esc", false, Qt::Key_Escape},     {"0", false, Qt::Key_0},
        {"a tentative digit", true, Qt::Key_8},  {"a tentative 0", true, Qt::Key_0},
    };
    startGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (form->N9->isChecked())
            predictionOn(*this); // off
        setCell(4, 4, "", "");
        form->StartNewHistory();
        click(4, 4);
        Shown beforeLastStep = shown();
        key(Qt::Key_6);
        if (c.prediction) {
            beforeLastStep = shown();
            predictionOn(*this); // the last step: a tentative digit goes behind the committed 6
        }
        ASSERT_EQ(CommittedCells[idx(4, 4)], QStringLiteral("6"));
        const std::size_t steps = form->BoardHistory.UndoCount();
        key(c.key);
        EXPECT_NE(grid->Cells(4, 4), QStringLiteral("6")) << "the text under the picture changed";
        EXPECT_EQ(form->BoardHistory.UndoCount(), steps);
        undo();
        EXPECT_EQ(shown(), beforeLastStep);
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

// The undo keys type nothing, and their releases (the letter's, Ctrl's, Shift's) commit nothing,
// whether or not there is a step to take: any other release commits the current cell's text.
TEST_F(Undo, TheKeysTypeNothingAndTheirReleasesCommitNothing) {
    startGame();
    setCell(4, 4, "7", ""); // a tentative digit left behind when prediction mode was turned off
    click(4, 4);
    const Shown start = shown();
    using Press = void (Undo::*)();
    for (Press press : std::initializer_list<Press>{&Undo::undo, &Undo::redo, &Undo::redoShiftZ}) {
        (this->*press)();
        EXPECT_EQ(shown(), start);
    }
    // A hint over it, taken back: the 7 is tentative again and the cell current.
    form->SpeedButton6->click();
    click(2, 2);
    undo();
    EXPECT_EQ(shown(), start);
    EXPECT_EQ(std::pair(CurrentCol, CurrentRow), std::pair(4, 4));
    // The next release of another key commits, as it always did.
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(CommittedCells[idx(4, 4)], QStringLiteral("7"));
}

// A digit held down is one step from its press to its release, whether the repeats come as presses
// alone (an X server's detectable repeat) or as marked press and release pairs.
TEST_F(Undo, AHeldDigitIsOneStep) {
    for (const bool pairs : {false, true}) {
        SCOPED_TRACE(pairs ? "marked pairs" : "presses alone");
        startGame();
        setCell(4, 4, "2", "2");
        click(4, 4);
        const Shown before = shown();
        auto send = [&](QEvent::Type type, bool autoRepeat) {
            QKeyEvent e(type, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"), autoRepeat);
            QApplication::sendEvent(grid, &e);
        };
        send(QEvent::KeyPress, false);
        for (int repeat = 0; repeat < 5; ++repeat) {
            if (pairs)
                send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, pairs);
        }
        send(QEvent::KeyRelease, false);
        EXPECT_EQ(CommittedCells[idx(4, 4)], QStringLiteral("6"));
        EXPECT_EQ(form->BoardHistory.UndoCount(), 1u);
        undo();
        EXPECT_EQ(shown(), before);
    }
}

// A command run while a digit is still down (its key, or the mouse on a button) ends the digit's step
// where it stands and is a step of its own.
// Ctrl+Q ends the game with Ctrl still down: the window's teardown moves the focus off the board,
// and the key's open step must not read the window that is half gone (the sanitizers see it).
TEST_F(Undo, AKeyStillDownAsTheWindowGoes) {
    for (const Qt::Key k : {Qt::Key_Control, Qt::Key_5}) {
        if (!form) {
            ASSERT_NO_FATAL_FAILURE(openWindow());
        }
        startGame();
        click(1, 1);
        QTest::keyPress(grid, k);
        ASSERT_TRUE(grid->hasFocus());
        form.reset();
    }
}

TEST_F(Undo, ACommandWhileADigitIsDownIsAStepOfItsOwn) {
    startGame();
    click(1, 1);
    // A 1 in the box of the given 1, which the hint replaces.
    QTest::keyPress(grid, Qt::Key_1);
    key(Qt::Key_F3); // the hint
    QTest::keyRelease(grid, Qt::Key_1);
    const QString hint = grid->Cells(1, 1);
    EXPECT_NE(hint, QStringLiteral("1"));
    EXPECT_FALSE(hint.isEmpty());
    EXPECT_EQ(form->BoardHistory.UndoCount(), 2u);
    undo();
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1"));
    EXPECT_EQ(CommittedCells[idx(1, 1)], QString());
    undo();
    EXPECT_EQ(grid->Cells(1, 1), QString());
    redo();
    redo();
    EXPECT_EQ(CommittedCells[idx(1, 1)], hint);
}

// Ctrl+Z held down repeats, one step back per repeat; the release then commits nothing.
TEST_F(Undo, HeldUndoTakesAStepPerRepeat) {
    startGame();
    for (auto [col, k] : {std::pair{1, Qt::Key_1}, {2, Qt::Key_2}, {3, Qt::Key_3}}) {
        click(col, 3);
        key(k);
    }
    ASSERT_EQ(form->BoardHistory.UndoCount(), 3u);
    QTest::keyPress(grid, Qt::Key_Control);
    QTest::keyPress(grid, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyPress(grid, Qt::Key_Z, Qt::ControlModifier); // a repeat, as an X server sends it
    QTest::keyRelease(grid, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyRelease(grid, Qt::Key_Control);
    EXPECT_EQ(form->BoardHistory.UndoCount(), 1u);
    EXPECT_EQ(form->BoardHistory.RedoCount(), 2u);
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("1"));
    EXPECT_EQ(grid->Cells(2, 3), QString());
}

TEST_F(Undo, ANewStepAfterAnUndoDropsTheRedo) {
    startGame();
    click(1, 1);
    key(Qt::Key_1);
    key(Qt::Key_2);
    undo();
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1"));
    key(Qt::Key_3);
    redo();
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("3"));
    undo();
    undo();
    EXPECT_EQ(grid->Cells(1, 1), QString());
    EXPECT_EQ(CommittedCells[idx(1, 1)], QString());
}

// ---- Sequences of the prediction commands ----------------------------------------------------

// Plays a sequence and checks every undo and redo against the board recorded at that point: both
// layers, the mode, and what the board draws (pictures, the texts' colour) and the menu offers.
// 'p' turns prediction mode on or off, 'a' applies the tentative layer, 'd' discards it (each only
// where the menu offers it), '0' to '9' types at the next of a few cells in turn, '<' undoes and
// '>' redoes.
void playSequence(Undo& u, const std::string& ops) {
    static constexpr std::pair<int, int> cells[] = {{1, 1}, {2, 1}, {3, 3}, {1, 1}, {6, 5}};
    std::vector<Shown> boards{u.shown()};
    std::size_t done = 0;
    std::size_t typed = 0;
    for (std::size_t k = 0; k < ops.size(); ++k) {
        const char op = ops[k];
        SCOPED_TRACE(testing::Message() << "op " << k << " '" << op << "' of " << ops);
        if (op == '<' || op == '>') {
            const bool can = op == '<' ? done > 0 : done + 1 < boards.size();
            op == '<' ? u.undo() : u.redo();
            if (can && op == '<')
                --done;
            else if (can)
                ++done;
            ASSERT_EQ(u.shown(), boards[done]);
            // A step shown repaints the board; at either end nothing is repainted, and a digit just
            // committed still shows as text until its cell is.
            if (can) {
                ASSERT_NO_FATAL_FAILURE(u.expectDrawn(boards[done]));
            }
            continue;
        }
        QAction* item = op == 'p' ? u.form->N9 : op == 'a' ? u.form->N12 : op == 'd' ? u.form->N11 : nullptr;
        if (item != nullptr) {
            if (item->isEnabled())
                item->trigger();
        } else {
            const auto [col, row] = cells[typed++ % std::size(cells)];
            u.click(col, row);
            u.key(Qt::Key(Qt::Key_0 + (op - '0')));
        }
        if (Looks(u.shown()) != Looks(boards[done])) {
            boards.resize(done + 1);
            boards.push_back(u.shown());
            ++done;
        } else if (u.shown() != boards[done]) {
            // Only a text under a picture changed: part of the step before, and the end of the redo.
            boards.resize(done + 1);
            boards[done] = u.shown();
        }
        ASSERT_EQ(u.form->BoardHistory.UndoCount(), done);
        ASSERT_EQ(u.form->BoardHistory.RedoCount(), boards.size() - 1 - done);
    }
}

struct SequenceCase {
    const char* name;
    const char* ops;
};

class PredictionSequences : public Undo, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(PredictionSequences, EveryUndoAndRedoBringsBackTheBoardAsItWas) {
    startGame();
    playSequence(*this, GetParam().ops);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, PredictionSequences,
    ::testing::Values(
        // A tentative digit typed after the apply; the apply undone and redone, then the rest.
        SequenceCase{"TentativeAfterTheApply", "p4ap7<<<>>><<<>>>"},
        SequenceCase{"DiscardAfterTheApply", "p4ap7d<<>>p2<<<<<>>>>>"},
        SequenceCase{"ModeTurnedOffLeavesGreenTentatives", "p45p<>3<<<>>>"},
        SequenceCase{"TypedOverCommittedThenApplied", "12p34a<<<>>>>"},
        SequenceCase{"DiscardTakesTentativesOverCommitted", "12p34d<<>>"},
        SequenceCase{"ANewStepAfterUndoDropsTheRedo", "p4a<<p5>>"}),
    [](const auto& p) { return std::string(p.param.name); });

// Random sequences of the same commands, each board checked as above.
TEST_F(Undo, RandomPredictionSequencesBringBackEveryBoard) {
    for (const unsigned seed : {1u, 7u, 20261216u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const std::string alphabet = "ppad0123456789<<<>>>";
        std::string ops;
        for (int k = 0; k < 40; ++k)
            ops += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        startGame();
        if (form->N9->isChecked())
            form->N9->trigger();
        for (int col = 1; col < 7; ++col)
            for (int row = 1; row < 6; ++row)
                setCell(col, row, "", "");
        form->StartNewHistory();
        ASSERT_NO_FATAL_FAILURE(playSequence(*this, ops));
    }
}

TEST_F(Undo, NothingAGivenCellRefusesIsAStep) {
    startGame();
    click(0, 0);
    key(Qt::Key_5);
    form->SpeedButton6->click();
    form->N20->trigger();
    takeMessages();
    EXPECT_EQ(form->BoardHistory.UndoCount(), 0u) << "nothing a given refuses is a step";
}

// ---- New histories ------------------------------------------------------------------------------

struct NewHistoryCase {
    const char* name;
    std::function<void(Undo&)> command;
};

class NewHistory : public Undo, public ::testing::WithParamInterface<NewHistoryCase> {
  public:
    void saveAndChange() {
        form->N1Click();
        form->Edit1->setText(QStringLiteral("undo"));
        form->SpeedButton8->click();
        takeMessages();
        click(6, 6);
        key(Qt::Key_9);
    }
};

TEST_P(NewHistory, NothingBeforeTheCommandCanBeUndone) {
    startGame();
    click(1, 1);
    key(Qt::Key_1);
    key(Qt::Key_2);
    undo(); // one to redo, one to undo
    ASSERT_TRUE(form->BoardHistory.CanRedo());
    GetParam().command(*this);
    const Shown after = shown();
    undo();
    redo();
    redoShiftZ();
    EXPECT_EQ(shown(), after);
    EXPECT_FALSE(form->BoardHistory.CanUndo());
    EXPECT_FALSE(form->BoardHistory.CanRedo());
    // And the new board's steps are undone as ever.
    click(2, 2);
    key(Qt::Key_3);
    undo();
    EXPECT_EQ(shown(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, NewHistory,
    ::testing::Values(
        NewHistoryCase{"NewGame", [](Undo& u) { u.form->SpeedButton1->click(); }},
        NewHistoryCase{"NewGameByKey",
                       [](Undo& u) { QTest::keyClick(u.form->StringGrid1, Qt::Key_N, Qt::ControlModifier); }},
        NewHistoryCase{"CustomBoard", [](Undo& u) { u.form->SpeedButton2->click(); }},
        NewHistoryCase{"CustomBoardByKey", [](Undo& u) { QTest::keyClick(u.form->StringGrid1, Qt::Key_F4); }},
        NewHistoryCase{"LoadedSave",
                       [](Undo& u) {
                           auto& n = static_cast<NewHistory&>(u);
                           n.saveAndChange();
                           u.form->N3->trigger();
                           u.form->SpeedButton10->click();
                           EXPECT_EQ(u.form->StringGrid1->Cells(6, 6), QString());
                       }}),
    [](const auto& p) { return std::string(p.param.name); });

// A paste replaces the game in one step: Ctrl+Z brings back the game as it was (givens, solution,
// both layers, prediction mode), and the steps played in it can still be undone; Ctrl+Y pastes again.
TEST_F(Undo, APasteCanBeTakenBack) {
    // Template 1's first column as givens: one puzzle with many solutions.
    const QString puzzle =
        QStringLiteral("5........8........9........6........7........1........2........3........4........");
    auto paste = [&] {
        QGuiApplication::clipboard()->setText(puzzle);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        takeMessages();
        EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("8"));
    };
    for (const bool inPlay : {true, false}) {
        SCOPED_TRACE(inPlay ? "a game in play" : "no game yet");
        int markAt = -1;
        GivenCells = SolutionCells = CellArray{};
        GameActive = false;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row)
                setCell(col, row, "", "");
        if (form->N9->isChecked())
            form->N9->trigger();
        form->StartNewHistory();
        if (inPlay) {
            startGame();
            click(1, 1);
            key(Qt::Key_2);
            predictionOn(*this);
            // A pencil mark, kept in the game's own layer, goes with the paste and comes back.
            for (int i = 80; i >= 0 && markAt < 0; --i)
                if (GivenCells[std::size_t(i)].isEmpty() && grid->Cells(i / 9, i % 9).isEmpty() &&
                    i != 2 * 9 + 2)
                    markAt = i;
            click(markAt / 9, markAt % 9);
            QTest::keyClick(grid, Qt::Key_5, Qt::ControlModifier);
            ASSERT_EQ(grid->Marks(markAt / 9, markAt % 9), 1u << 4);
            click(2, 2);
            key(Qt::Key_6); // tentative
        }
        const Shown game = shown();
        const CellArray givens = GivenCells, solution = SolutionCells;
        const bool active = GameActive;

        paste();
        const Shown pasted = shown();
        const CellArray pastedGivens = GivenCells;
        undo();
        EXPECT_EQ(shown(), game);
        expectDrawn(game);
        EXPECT_EQ(GivenCells, givens);
        EXPECT_EQ(SolutionCells, solution);
        EXPECT_EQ(GameActive, active);
        if (markAt >= 0) {
            EXPECT_EQ(grid->Marks(markAt / 9, markAt % 9), 1u << 4) << "the mark came back";
        }
        redo();
        if (markAt >= 0) {
            EXPECT_EQ(grid->Marks(markAt / 9, markAt % 9), 0u) << "a pasted puzzle starts with none";
        }
        EXPECT_EQ(shown(), pasted);
        EXPECT_EQ(GivenCells, pastedGivens);
        EXPECT_TRUE(GameActive);
        if (inPlay) {
            undo();
            undo(); // the tentative 6
            EXPECT_EQ(grid->Cells(2, 2), QString());
            EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("2"));
            EXPECT_EQ(grid->Cells(0, 1), QString()) << "the pasted givens went with the paste";
            // The given cells of the game before the paste are its own again: the key is refused.
            click(0, 0);
            key(Qt::Key_9);
            EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("1"));
        }
    }
}

// A refused command leaves the history as it was: a damaged template library, no save chosen.
TEST_F(Undo, ARefusedNewGameKeepsTheHistory) {
    startGame();
    click(1, 1);
    key(Qt::Key_1);
    TemplateCount = 0;
    form->SpeedButton1->click();
    takeMessages();
    undo();
    EXPECT_EQ(grid->Cells(1, 1), QString());
}

// Replay is a step: a replay by mistake can be taken back, and the steps before it stay.
TEST_F(Undo, AReplayCanBeTakenBack) {
    startGame();
    click(1, 1);
    key(Qt::Key_1);
    click(2, 2);
    key(Qt::Key_2);
    const Shown played = shown();
    form->PopupMenu1Popup();
    form->N18->trigger();
    EXPECT_EQ(grid->Cells(1, 1), QString());
    undo();
    EXPECT_EQ(shown(), played);
    undo();
    EXPECT_EQ(grid->Cells(2, 2), QString());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1"));
}

// Saving keeps the history, and the save holds the board, not the history.
TEST_F(Undo, SavingKeepsTheHistory) {
    startGame();
    click(1, 1);
    key(Qt::Key_1);
    form->N1Click();
    form->Edit1->setText(QStringLiteral("kept"));
    form->SpeedButton8->click();
    takeMessages();
    undo();
    EXPECT_EQ(grid->Cells(1, 1), QString());
}

// In the save panel's name box the keys are the box's own: they never take a step of the board.
TEST_F(Undo, InTheNameBoxTheKeysBelongToTheBox) {
    startGame();
    click(1, 1);
    key(Qt::Key_1);
    key(Qt::Key_2);
    undo(); // one step to undo, one to redo
    const Shown board = shown();
    form->N1Click();
    form->Edit1->setFocus();
    ASSERT_TRUE(form->Edit1->hasFocus());
    QTest::keyClicks(form->Edit1, QStringLiteral("ab"));
    for (auto [k, mods] : {std::pair{Qt::Key_Z, Qt::KeyboardModifiers(Qt::ControlModifier)},
                           {Qt::Key_Y, Qt::ControlModifier},
                           {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}) {
        QTest::keyClick(form->Edit1, k, mods);
        EXPECT_EQ(shown(), board) << k << " " << mods;
    }
}

} // namespace
