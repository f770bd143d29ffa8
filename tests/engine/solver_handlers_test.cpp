// The solver's keys in the main window: each pressed on the board of a real window, over boards set
// up as a game would leave them. They read the cell texts (prediction digits too), show one box and
// change nothing; Ctrl+V starts a game.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "engine/check.h"
#include "enginetestdata.h"
#include "platform/listcontrols.h"
#include "platform/stringgrid.h"
#include "solvertestboards.h"
#include "support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kalvo {
namespace {

using test::Placed;
using test::Solved1;
using test::With;

// The shortcuts are written out here rather than taken from the window, so changing a key there
// makes these tests fail until this list follows.
const QKeySequence NextStep(Qt::SHIFT | Qt::Key_F3);
const QKeySequence CheckSoFar(Qt::SHIFT | Qt::Key_F2);
const QKeySequence Candidates(Qt::Key_F6);
const QKeySequence SolutionCount(Qt::SHIFT | Qt::Key_F4);
const QKeySequence Rating(Qt::CTRL | Qt::Key_D);
const QKeySequence Copy(Qt::CTRL | Qt::Key_C);
const QKeySequence Paste(Qt::CTRL | Qt::Key_V);

// What a command must leave alone: the texts shown, the four pieces of game state behind them and
// the selected cell. The member order matters, because snapshot() fills it by position and four
// members share one type, so swapping two of them would still compile. The save name is not part
// of it; tests that care check Edit1 themselves.
struct Snapshot {
    CellArray grid, solution, given, committed;
    bool active;
    int col, row;
    // Member by member, so a member added later is compared without further work, provided
    // snapshot() fills it too.
    bool operator==(const Snapshot&) const = default;
};

// The board as a one-line text, row by row, '.' for an empty cell: built here cell by cell.
QString TextOf(const CellArray& board) {
    QString text;
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            // A CellArray runs down the columns: row 2 of column 6 is index 5 * 9 + 1 = 46. Going
            // through CellIndex turns that into reading order; joining the array as it lies would
            // give the board with rows and columns swapped.
            const QString& v = board[static_cast<std::size_t>(CellIndex(col, row))];
            text += v.isEmpty() ? QStringLiteral(".") : v;
        }
    return text;
}

// The fixture for all the tests here. It owns a real, active window and sets the game's global
// state directly, so a test can start from any board without playing up to it. The usual order is
// play, select, snapshot, press, then takeMessages and a second snapshot.
class SolverKeysTest : public test::KalvoTest {
  protected:
    // Key presses go to the focused widget, so the window has to be active and the grid focused
    // before a test starts. A failed ASSERT in SetUp keeps the test body from running, which
    // spares it a press with no widget to receive it.
    void SetUp() override {
        KalvoTest::SetUp();
        form = std::make_unique<TForm1>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->StringGrid1->setFocus(Qt::OtherFocusReason);
        // Opening the window must say nothing; otherwise the box counts in the tests would be off
        // by one from the start.
        ASSERT_TRUE(takeMessages().isEmpty());
    }
    // The reverse of SetUp: the window is destroyed first, while what the base class prepared is
    // still in place.
    void TearDown() override {
        form.reset();
        KalvoTest::TearDown();
    }

    // Sent to whichever widget has the keyboard, not to the grid, so a test can move the focus
    // first and see whether the shortcut still works from there.
    void press(const QKeySequence& key) { QTest::keySequence(QApplication::focusWidget(), key); }

    // A game in play: the givens, the solution, and the board's texts, committed unless predicted.
    void play(const CellArray& given, const CellArray& solution, const CellArray& board,
              const CellArray& predicted = {}) {
        // These are globals shared with the window, written without going through any command.
        // Empty givens stand for a custom board, where every digit is the player's.
        GivenCells = given;
        SolutionCells = solution;
        CommittedCells = board;
        for (int i = 0; i < 81; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Column i / 9 and row i % 9 match the array's order. A predicted digit replaces only
            // the text shown: CommittedCells keeps the board's value for that cell, so a command
            // reading the wrong one of the two gives a different answer.
            form->StringGrid1->SetCells(i / 9, i % 9, predicted[at].isEmpty() ? board[at] : predicted[at]);
        }
        GameActive = true;
    }
    // Takes row before column, like the Placed lists, while MoveCurrent takes column before row.
    // The two checks confirm that the grid's move reached the global selection the commands work
    // with.
    void select(int row, int col) {
        form->StringGrid1->MoveCurrent(col, row);
        ASSERT_EQ(CurrentCol, col);
        ASSERT_EQ(CurrentRow, row);
    }
    // Uses the same index order as CellArray, so the result can be compared directly with a board
    // such as TwoBlanks.
    CellArray gridTexts() const {
        CellArray texts;
        for (int i = 0; i < 81; ++i)
            texts[static_cast<std::size_t>(i)] = form->StringGrid1->Cells(i / 9, i % 9);
        return texts;
    }
    Snapshot snapshot() const {
        return {gridTexts(), SolutionCells, GivenCells, CommittedCells, GameActive, CurrentCol, CurrentRow};
    }

    std::unique_ptr<TForm1> form;
};

// ---- No game in play: nothing happens, and nothing is said

TEST_F(SolverKeysTest, BeforeAnyGameTheKeysDoNothing) {
    // A full setup with empty cells and a solution, then only the active flag is taken away. The
    // keys would have plenty to report on this board, so their silence can come only from
    // GameActive.
    play({}, Solved1(), test::OneSolutionPuzzle());
    GameActive = false;
    // A marker text: if Copy wrote anything at all, even an empty board, it would be gone at the
    // end.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const Snapshot before = snapshot();
    // Paste is left out because it is the one key that does act without a game;
    // PasteBeforeAnyGameStartsOne covers it.
    for (const QKeySequence& key : {NextStep, CheckSoFar, Candidates, SolutionCount, Rating, Copy}) {
        SCOPED_TRACE(key.toString().toStdString());
        press(key);
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_TRUE(snapshot() == before);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// ---- Shift+F3: the next step, explained; the cell is not filled

struct StepCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // only letters, digits and underscores.
    const char* name;
    CellArray given, board, predicted;
    QStringList said;                // each must be in the message
    bool digitOfTheTemplate = false; // the named cell is empty and the digit is the template's
};
// GoogleTest finds this by argument type, so it has to stay in the type's namespace. Without it a
// failing case would be printed as raw bytes instead of its name.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the window fixture with a parameter, so the one test body runs once per StepCase, each
// time with a new window.
class NextStepTest : public SolverKeysTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NextStepTest, NamesOneCellItsDigitAndWhy) {
    const StepCase& c = GetParam();
    play(c.given, Solved1(), c.board, c.predicted);
    // Row 9, column 1 is none of the cells spelled out in the cases below, so a selection that
    // failed to move would be noticed.
    select(8, 0);
    const Snapshot before = snapshot();
    press(NextStep);
    const QStringList said = takeMessages();
    ASSERT_EQ(said.size(), 1);
    // A way to read the full wording of every case in the test output; it has no effect on the
    // result.
    if (qEnvironmentVariableIsSet("KALVO_PRINT_WORDS"))
        std::printf("%s\n", qPrintable(said[0]));
    // Eliminations are numbered on lines of their own after the first line, so a line starting
    // with 2 would mean that the explanation used a second one.
    EXPECT_FALSE(said[0].contains(QStringLiteral("\n2. "))) << "one elimination, no more";
    for (const QString& part : c.said)
        EXPECT_TRUE(said[0].contains(part)) << said[0].toStdString() << " lacks " << part.toStdString();
    // The cell named is selected once the box is closed, empty as it was, the keyboard on it.
    Snapshot expected = before;
    // The message counts from 1 and names the row first: for row 8, column 7 the selection must
    // end at col 6, row 7. A message that names no cell, such as the one for a full board, leaves
    // expected equal to before, so the selection must not move.
    const auto named = QRegularExpression(QStringLiteral("^第(\\d)行第(\\d)列")).match(said[0]);
    if (named.hasMatch()) {
        expected.col = named.captured(2).toInt() - 1;
        expected.row = named.captured(1).toInt() - 1;
    }
    EXPECT_TRUE(snapshot() == expected) << "the step is told, not made";
    EXPECT_EQ(form->StringGrid1->Col(), expected.col);
    EXPECT_EQ(form->StringGrid1->Row(), expected.row);
    // A rectangle one cell wide and one high: any block selected earlier must have shrunk to the
    // named cell.
    EXPECT_EQ(form->StringGrid1->Selection(), QRect(expected.col, expected.row, 1, 1));
    EXPECT_TRUE(form->StringGrid1->hasFocus());
    // Only for cases that do not spell out the cell: whichever one the solver picks, the digit
    // must be the one the solution has there.
    if (c.digitOfTheTemplate) {
        const auto m = QRegularExpression(QStringLiteral("^第(\\d)行第(\\d)列可以填 (\\d)。")).match(said[0]);
        // An ASSERT, because the captures read below are empty when the pattern does not match,
        // and would turn into index -1.
        ASSERT_TRUE(m.hasMatch()) << said[0].toStdString();
        const int col = m.captured(2).toInt() - 1, row = m.captured(1).toInt() - 1;
        EXPECT_TRUE(gridTexts()[static_cast<std::size_t>(CellIndex(col, row))].isEmpty());
        EXPECT_EQ(m.captured(3), Solved1()[static_cast<std::size_t>(CellIndex(col, row))]);
    }
}

// Pressed with the keyboard elsewhere (a level, the save name box) or a block selected, the key
// still leaves the board's keyboard on the one cell it names.
TEST_F(SolverKeysTest, NextStepSelectsTheNamedCellWhereverTheKeyboardWas) {
    const CellArray board = With({}, {{1, 3, 1}, {2, 6, 1}, {3, 1, 1}, {6, 2, 1}}); // 1 at row 0, col 0
    // 0 leaves the keyboard on the board, 1 moves it to a level button, 2 stretches the selection
    // from row 6, column 6 to the bottom-right corner.
    for (const int from : {0, 1, 2}) {
        SCOPED_TRACE(from);
        play({}, Solved1(), board);
        // Needed in every pass, since play does not touch the selection and the pass before left
        // it on the very cell the key should find.
        select(5, 5);
        if (from == 1) {
            form->RadioButton3->setFocus(Qt::OtherFocusReason);
        } else if (from == 2) {
            form->StringGrid1->MoveAnchor(8, 8);
        }
        press(NextStep);
        ASSERT_EQ(takeMessages().size(), 1);
        // Column and row are both 0 here, the top-left cell, which is neither the cell selected
        // above nor a corner of the block.
        EXPECT_EQ(std::pair(CurrentCol, CurrentRow), std::pair(0, 0));
        EXPECT_EQ(form->StringGrid1->Selection(), QRect(0, 0, 1, 1));
        EXPECT_TRUE(form->StringGrid1->hasFocus());
        EXPECT_TRUE(form->StringGrid1->Cells(0, 0).isEmpty()) << "named, not filled";
        EXPECT_TRUE(CommittedCells[0].isEmpty());
    }
}

// Four 1s leave box 1, row 1 and column 1 each one place for a 1, the top-left cell; nothing else
// on the board is forced.
const CellArray HiddenSingleBoard = With({}, {{1, 3, 1}, {2, 6, 1}, {3, 1, 1}, {6, 2, 1}});
// Used as both givens and board in the cases below, which means a puzzle on which the player has
// not typed anything yet.
const CellArray One = test::OneSolutionPuzzle();

// Each case gives givens, board, predictions and the parts the message must contain. The parts for
// the elimination techniques pin the cell, the digit, the technique in step 1 and the kind of
// placement that ends it, but not the wording between. The lambda puts the case name into the
// test's name, so a single case can be run by filter.
INSTANTIATE_TEST_SUITE_P(
    Boards, NextStepTest,
    ::testing::Values(
        StepCase{"NakedSingle", One, One, {}, {QStringLiteral("可以填"), QStringLiteral("唯一余数")}, true},
        StepCase{"HiddenSingle",
                 {},
                 HiddenSingleBoard,
                 {},
                 {QStringLiteral("第1行第1列可以填 1。"), QStringLiteral("摒除")}},
        // The wrong digit is only predicted: the commands read the texts, as the answer check does.
        StepCase{"Mistake",
                 One,
                 One,
                 With({}, {{3, 3, 1}}),
                 {QStringLiteral("现在的盘面无解：有数字填错了。按 Shift+F2 可以查看错误。")}},
        StepCase{"SeveralSolutionsOnAnEmptyBoard",
                 {},
                 {},
                 {},
                 {QStringLiteral("从现在的盘面出发有多个解，用这里的技巧推不出确定的下一步。")}},
        StepCase{"Full", {}, Solved1(), {}, {QStringLiteral("棋盘已经填满，没有空格了。")}},
        // One elimination each, then the placement it opens.
        StepCase{
            "LockedCandidates",
            test::FromRows(test::LockedCandidatesBoard),
            test::FromRows(test::LockedCandidatesBoard),
            {},
            {QStringLiteral("第1行第7列可以填 7。\n1. 区块摒除："), QStringLiteral("\n最后，唯一余数：")}},
        StepCase{"NakedPair",
                 test::FromRows(test::NakedPairBoard),
                 test::FromRows(test::NakedPairBoard),
                 {},
                 {QStringLiteral("第7行第3列可以填 2。\n1. 数对："), QStringLiteral("\n最后，唯一余数：")}},
        StepCase{"NakedTriple",
                 test::FromRows(test::NakedTripleBoard),
                 test::FromRows(test::NakedTripleBoard),
                 {},
                 {QStringLiteral("第9行第6列可以填 2。\n1. 三数组："), QStringLiteral("\n最后，摒除：")}},
        StepCase{"HiddenPair",
                 {},
                 test::FromRows(test::HiddenPairBoard),
                 {},
                 {QStringLiteral("第3行第3列可以填 5。\n1. 隐性数对："), QStringLiteral("\n最后，摒除：")}},
        StepCase{"HiddenTriple",
                 {},
                 test::FromRows(test::HiddenTripleBoard),
                 {},
                 {QStringLiteral("第5行第6列可以填 2。\n1. 隐性三数组："), QStringLiteral("\n最后，摒除：")}},
        StepCase{"XWing",
                 test::FromRows(test::XWingBoard),
                 test::FromRows(test::XWingBoard),
                 {},
                 {QStringLiteral("第8行第7列可以填 9。\n1. X-Wing："), QStringLiteral("\n最后，摒除：")}},
        StepCase{
            "XYWing",
            test::FromRows(test::XYWingBoard),
            test::FromRows(test::XYWingBoard),
            {},
            {QStringLiteral("第2行第5列可以填 5。\n1. XY-Wing："), QStringLiteral("\n最后，唯一余数：")}}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Shift+F2: the check so far

struct CheckCase {
    const char* name;
    CellArray given, board, predicted;
    // The whole message, compared exactly, unlike the parts listed in a StepCase.
    QString said;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}
class CheckSoFarTest : public SolverKeysTest, public ::testing::WithParamInterface<CheckCase> {};

// The selection is part of the comparison, so a message that names a wrong cell must not move to
// it, in contrast to the next-step key.
TEST_P(CheckSoFarTest, CountsTheDigitsThatBelongToNoSolution) {
    const CheckCase& c = GetParam();
    play(c.given, Solved1(), c.board, c.predicted);
    const Snapshot before = snapshot();
    press(CheckSoFar);
    EXPECT_EQ(takeMessages(), QStringList{c.said});
    EXPECT_TRUE(snapshot() == before);
}

// Two cells whose order by rows differs from CellIndex order: row 8 of column 1, row 2 of column 6.
const CellArray TwoBlanks = With(Solved1(), {{7, 0, 0}, {1, 5, 0}});
// Has exactly the solutions Solved1 and RectangleSwapped. A 7 in the top-left cell fits only the
// swapped one, which the cases below use to tell the two apart.
const CellArray Two = test::TwoSolutionPuzzle();

// TwoWrong shows that the first mistake is the first by rows: the two cells have indices 7 and 46,
// yet the message names the second, in row 2, because row 8 comes later in reading order. In
// EachRightAloneNotTogether the 7 at column 1 belongs to one solution and the 7 at column 2 to the
// other, so neither is wrong by itself and the clash within row 1 is reported instead.
INSTANTIATE_TEST_SUITE_P(
    Boards, CheckSoFarTest,
    ::testing::Values(
        CheckCase{"NothingTyped", TwoBlanks, TwoBlanks, {}, QStringLiteral("目前没有发现错误。")},
        CheckCase{
            "RightDigit", TwoBlanks, With(TwoBlanks, {{7, 0, 3}}), {}, QStringLiteral("目前没有发现错误。")},
        CheckCase{"TwoWrong",
                  TwoBlanks,
                  With(TwoBlanks, {{7, 0, 4}, {1, 5, 4}}),
                  {},
                  QStringLiteral("你填的数字中有 2 个是错的，第一个在第2行第6列。")},
        CheckCase{"WrongPrediction", TwoBlanks, TwoBlanks, With({}, {{7, 0, 9}}),
                  QStringLiteral("你填的数字中有 1 个是错的，在第8行第1列。")},
        // The player fills towards the puzzle's other solution: no digit of it is wrong.
        CheckCase{"AlongAnotherSolution",
                  Two,
                  With(Two, {{0, 0, 7}, {4, 1, 7}}),
                  {},
                  QStringLiteral("目前没有发现错误。")},
        CheckCase{"EachRightAloneNotTogether",
                  Two,
                  With(Two, {{0, 0, 7}, {0, 1, 7}}),
                  {},
                  QStringLiteral("第1行里有两个 7：第1行第1列和第1行第2列。")},
        CheckCase{"CustomEmpty", {}, {}, {}, QStringLiteral("目前没有发现错误。")},
        // On a custom board every digit is the player's: the clash, else the first digit row by row
        // after which the board has no solution.
        CheckCase{"CustomWithARepeat",
                  {},
                  With({}, {{0, 1, 1}, {0, 4, 1}}),
                  {},
                  QStringLiteral("第1行里有两个 1：第1行第2列和第1行第5列。")},
        CheckCase{"CustomWithARepeatPredicted",
                  {},
                  With({}, {{0, 6, 4}}),
                  With({}, {{1, 7, 4}}),
                  QStringLiteral("第3宫里有两个 4：第1行第7列和第2行第8列。")},
        CheckCase{
            "CustomWithNoSolution",
            {},
            test::NoSolutionBoard(),
            {},
            QStringLiteral(
                "你填的数字单看都没有错，但合在一起已经无解：逐行看下来，填上第6行第9列的 9 后就无解了。")}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- F6: the candidates of the selected cell

struct CandidatesCase {
    const char* name;
    CellArray given, board, predicted;
    // Only row and col are used, both counted from 0; the digit is left at 0.
    Placed cell;
    QString said;
};
void PrintTo(const CandidatesCase& c, std::ostream* os) {
    *os << c.name;
}
class CandidatesTest : public SolverKeysTest, public ::testing::WithParamInterface<CandidatesCase> {};

// Covers the three kinds of answer: a given, a cell already filled, and an empty cell with its
// candidates or none. The key must only report, so the snapshot includes the cell selected just
// before.
TEST_P(CandidatesTest, ListsTheDigitsTheCellMayTake) {
    const CandidatesCase& c = GetParam();
    play(c.given, Solved1(), c.board, c.predicted);
    select(c.cell.row, c.cell.col);
    const Snapshot before = snapshot();
    press(Candidates);
    EXPECT_EQ(takeMessages(), QStringList{c.said});
    EXPECT_TRUE(snapshot() == before);
}

// In PredictionCounts the 3 stands in the cell's row and the 8 in its column, both only predicted,
// and 1 to 9 without them leaves 1 2 4 5 6 7 9. Given and Filled differ in where the digit comes
// from: the 5 is in the givens, while the 2 is only on the board.
INSTANTIATE_TEST_SUITE_P(
    Cells, CandidatesTest,
    ::testing::Values(
        CandidatesCase{"OneLeft", One, One, {}, {8, 8, 0}, QStringLiteral("第9行第9列可填：2")},
        CandidatesCase{"Given", One, One, {}, {0, 0, 0}, QStringLiteral("第1行第1列是题目给出的数字 5。")},
        CandidatesCase{
            "Filled", One, With(One, {{8, 8, 2}}), {}, {8, 8, 0}, QStringLiteral("第9行第9列已经填了 2。")},
        CandidatesCase{
            "EmptyBoard", {}, {}, {}, {4, 4, 0}, QStringLiteral("第5行第5列可填：1 2 3 4 5 6 7 8 9")},
        CandidatesCase{"PredictionCounts",
                       {},
                       {},
                       With({}, {{4, 0, 3}, {0, 4, 8}}),
                       {4, 4, 0},
                       QStringLiteral("第5行第5列可填：1 2 4 5 6 7 9")},
        CandidatesCase{"NoneLeft",
                       {},
                       test::NoSolutionBoard(),
                       {},
                       {0, 8, 0},
                       QStringLiteral("第1行第9列没有可填的数字。")}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Ctrl+D: the puzzle's rating

// A published puzzle with 17 givens whose hardest step is an X-chain. The rating is the puzzle's: the
// player's digits, a wrong one among them, change nothing; a custom board's digits are its puzzle.
TEST_F(SolverKeysTest, RatingTellsThePuzzlesNotTheBoards) {
    // FromRows reads both 0 and '.' as an empty cell; the board further down uses dots.
    const CellArray given =
        test::FromRows("000000071050008000000000000060040030200170000000300600000002500401000000700000000");
    const QStringList said{QStringLiteral("难度 6.6：X链")};
    // Two digits beyond the givens are on the board. If the rating read the cell texts as the
    // other keys do, it would be working on a different puzzle.
    play(given, Solved1(), With(given, {{0, 0, 7}, {1, 0, 9}}));
    const Snapshot before = snapshot();
    press(Rating);
    EXPECT_EQ(takeMessages(), said);
    EXPECT_TRUE(snapshot() == before);
    // The same digits again, now with no givens, so they have to be taken from the board; the
    // message must come out the same.
    play({}, Solved1(), given);
    press(Rating);
    EXPECT_EQ(takeMessages(), said);
    // Where the techniques stop, and where there are several solutions, it says so.
    play(test::FromRows(".76....31.28.......13....286912384..735...862284567...16..7....85.4..2..34......."),
         Solved1(), {});
    press(Rating);
    const QStringList stuck = takeMessages();
    ASSERT_EQ(stuck.size(), 1);
    // Only the opening is pinned here and in the next check; the explanation that follows may be
    // reworded without breaking the test.
    EXPECT_TRUE(stuck[0].startsWith(QStringLiteral("难度超过 7.0："))) << stuck[0].toStdString();
    // An empty custom board is a puzzle without digits, so it has more than one solution and
    // cannot be rated.
    play({}, Solved1(), {});
    press(Rating);
    const QStringList several = takeMessages();
    ASSERT_EQ(several.size(), 1);
    EXPECT_TRUE(several[0].startsWith(QStringLiteral("这道题有多个解"))) << several[0].toStdString();
}

// ---- Shift+F4: how many solutions

struct CountCase {
    const char* name;
    // No predictions in these cases: play then shows the board's own texts in every cell.
    CellArray given, board;
    QString said;
};
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}
class SolutionCountTest : public SolverKeysTest, public ::testing::WithParamInterface<CountCase> {};

// The answer is one of three fixed messages; the solver does not tell how many solutions there are
// beyond one.
TEST_P(SolutionCountTest, SaysNoneOneOrSeveral) {
    const CountCase& c = GetParam();
    play(c.given, Solved1(), c.board);
    const Snapshot before = snapshot();
    press(SolutionCount);
    EXPECT_EQ(takeMessages(), QStringList{c.said});
    EXPECT_TRUE(snapshot() == before);
}

// TwoSolutionsNarrowedToOne adds a 7 that only one of the two solutions has, so the count follows
// the current board and not the givens. FullOfFives is full but breaks the rules everywhere: a
// board without empty cells counts as solved only if it obeys them.
INSTANTIATE_TEST_SUITE_P(
    Boards, SolutionCountTest,
    ::testing::Values(CountCase{"EmptyBoard", {}, {}, QStringLiteral("现在的盘面有多个解。")},
                      CountCase{"OneSolution", One, One, QStringLiteral("现在的盘面有唯一解。")},
                      CountCase{"TwoSolutions", Two, Two, QStringLiteral("现在的盘面有多个解。")},
                      CountCase{"TwoSolutionsNarrowedToOne", Two, With(Two, {{0, 0, 7}}),
                                QStringLiteral("现在的盘面有唯一解。")},
                      CountCase{
                          "NoSolution", {}, test::NoSolutionBoard(), QStringLiteral("现在的盘面无解。")},
                      CountCase{"FullAndRight", {}, Solved1(), QStringLiteral("现在的盘面有唯一解。")},
                      CountCase{"FullOfFives",
                                {},
                                test::BoardOf(QString(81, QLatin1Char('5'))),
                                QStringLiteral("现在的盘面无解。")}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Ctrl+C: the puzzle out

TEST_F(SolverKeysTest, CopyGivesThePuzzlesGivensRowByRow) {
    // One blank holds a typed digit and the other a predicted one. Both must come out as '.',
    // since with givens present only the givens are copied.
    play(TwoBlanks, Solved1(), With(TwoBlanks, {{7, 0, 3}}), With({}, {{1, 5, 4}}));
    const Snapshot before = snapshot();
    press(Copy);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text, TextOf(TwoBlanks));
    // These two literals do not depend on TextOf, so they would catch a mix-up of rows and columns
    // that the helper and the command had in common. The dot is the blank in row 2, column 6.
    EXPECT_EQ(text.left(9), QStringLiteral("573819624")) << "the template's top row";
    EXPECT_EQ(text.mid(9, 9), QStringLiteral("81642.395"));
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(SolverKeysTest, CopyGivesACustomBoardsDigits) {
    // Three committed digits and one predicted: all four count as the puzzle on a custom board,
    // which leaves 81 - 4 = 77 dots.
    const CellArray board = With({}, {{0, 8, 9}, {8, 0, 1}, {4, 4, 5}});
    play({}, Solved1(), board, With({}, {{2, 2, 7}}));
    press(Copy);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text, TextOf(With(board, {{2, 2, 7}})));
    EXPECT_EQ(text.size(), 81);
    EXPECT_EQ(text.count(QLatin1Char('.')), 77);

    // An empty custom board is still copied, as 81 dots, replacing the text from the step before.
    play({}, Solved1(), {});
    press(Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(81, QLatin1Char('.')));
}

// ---- Ctrl+V: a puzzle in

// The one-solution puzzle as a nine-line grid with spaces, zeros for empty cells.
QString GridText(const CellArray& board) {
    QString text;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QString& v = board[static_cast<std::size_t>(CellIndex(col, row))];
            // Two spaces set off the boxes, so row 2 of TwoBlanks becomes 816  420  395. Reading
            // it back requires skipping the spaces and the line ends and taking 0 as an empty
            // cell.
            text += (v.isEmpty() ? QStringLiteral("0") : v) +
                    (col == 2 || col == 5 ? QStringLiteral("  ") : QString());
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

TEST_F(SolverKeysTest, PasteStartsAGameOnThePuzzleWithTheBoardReadyForKeys) {
    form->SpeedButton1Click(); // a game in play, with a save name, to be replaced
    form->Edit1->setText(QStringLiteral("旧的"));
    // Row 2, column 6 is one of the two blanks of the puzzle pasted below, so the digit typed at
    // the end has an empty cell to go into.
    select(1, 5);
    form->RadioButton3->setChecked(true);
    // The press below therefore arrives at the button, not at the board, and the paste has to work
    // from there and then move the keyboard.
    form->RadioButton3->setFocus(Qt::TabFocusReason); // the keyboard on a level button
    QGuiApplication::clipboard()->setText(GridText(TwoBlanks));
    press(Paste);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(GivenCells, TwoBlanks);
    // The clipboard holds no solution, so this one must have been worked out from the pasted
    // givens.
    EXPECT_EQ(SolutionCells, Solved1());
    EXPECT_EQ(gridTexts(), TwoBlanks);
    EXPECT_EQ(CommittedCells, TwoBlanks);
    EXPECT_TRUE(GameActive);
    // The name belonged to the game that was replaced.
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_TRUE(form->RadioButton3->isChecked()) << "the level is left alone";
    // The board has the keyboard, on the cell selected before: typing goes into the new puzzle.
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid1);
    EXPECT_EQ(CurrentCol, 5);
    EXPECT_EQ(CurrentRow, 1);
    // Goes to the focused widget with no click in between. The 4 is not the right digit there, as
    // the row already has one, but it is shown as typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
    EXPECT_EQ(form->StringGrid1->Cells(5, 1), QStringLiteral("4"));
}

// What a Chinese input method types, under a title line: full-width digits, '．' for an empty cell.
TEST_F(SolverKeysTest, PasteReadsAFullWidthGridUnderATitle) {
    // The title has a digit of its own: if its 1 were taken as a cell, the text would have 82.
    // Below, each digit moves to its full-width form, 7 becoming U+FF17, while spaces and line
    // ends stay as they are.
    QString text = QStringLiteral("第 1 题\n");
    for (const QChar c : GridText(TwoBlanks))
        text += c == QLatin1Char('.') ? QChar(0xFF0E) : c.isDigit() ? QChar(c.unicode() - u'0' + 0xFF10) : c;
    QGuiApplication::clipboard()->setText(text);
    press(Paste);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(GivenCells, TwoBlanks);
    EXPECT_TRUE(GameActive);
}

TEST_F(SolverKeysTest, PasteBeforeAnyGameStartsOne) {
    QGuiApplication::clipboard()->setText(TextOf(TwoBlanks));
    press(Paste);
    EXPECT_TRUE(GameActive);
    EXPECT_EQ(GivenCells, TwoBlanks);
    // This key says nothing unless a game is in play, so its answer shows that the paste really
    // started one.
    press(CheckSoFar);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("目前没有发现错误。")});
}

TEST_F(SolverKeysTest, APuzzleWithSeveralSolutionsPlaysAndSaysSoOnce) {
    QGuiApplication::clipboard()->setText(TextOf(Two));
    press(Paste);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("这道题有多个解：把棋盘填满且不违反规则就算对；"
                                                         "“小 助 手”（F3）给出的是其中一个解的数字。")});
    EXPECT_EQ(GivenCells, Two);
    // Either solution is accepted, so the test does not depend on the order in which the solver
    // searches.
    EXPECT_TRUE(SolutionCells == Solved1() || SolutionCells == test::RectangleSwapped());
    EXPECT_EQ(gridTexts(), Two);
    // Said once: the game's other commands do not repeat it.
    press(SolutionCount);
    // Exactly one message, the count itself, without the notice from the paste in front of it.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("现在的盘面有多个解。")});
    form->SpeedButton6Click();
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SolverKeysTest, APastedPuzzleSavesAndLoadsLikeAnyOther) {
    QGuiApplication::clipboard()->setText(TextOf(TwoBlanks));
    press(Paste);
    // Keeps the pasted givens and adds a wrong digit, 2 where the solution has 3, so the save
    // holds something that could not be rebuilt from the puzzle alone.
    play(TwoBlanks, Solved1(), With(TwoBlanks, {{7, 0, 2}}));
    form->N1Click();
    form->Edit1->setText(QStringLiteral("粘贴的题"));
    form->SpeedButton8Click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("保存完成！")});
    form->SpeedButton2Click(); // the custom board: everything but the solution goes
    // Cleared by hand so that the solution compared after loading can only have come from the
    // save.
    SolutionCells = {};
    form->N3Click();
    // The single entry is the save just made; with any other number it would be unclear what the
    // load below picks.
    ASSERT_EQ(form->ListBox1->count(), 1);
    form->SpeedButton10Click();
    EXPECT_EQ(GivenCells, TwoBlanks);
    EXPECT_EQ(SolutionCells, Solved1());
    // The player's digit comes back as it was typed, though it is wrong.
    EXPECT_EQ(gridTexts(), With(TwoBlanks, {{7, 0, 2}}));
}

struct RefusedCase {
    const char* name;
    QString text;
    QString said;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}
class PasteRefusedTest : public SolverKeysTest, public ::testing::WithParamInterface<RefusedCase> {};

// The description of the accepted format, which ends each message about a text that could not be
// read as 81 cells. The cases BreaksTheRules and NoSolution go without it, because there the text
// was read and it is the puzzle that is refused.
const QString Form = QStringLiteral(
    "\n题目按行从上到下写出 81 格：1-9 是给出的数字，0 或 . 表示空着的格（也可以用 - _ * x）；空白、换行、"
    "表格线和逗号都不算格。");

// A refused text leaves everything as it was, before any game and with one in play.
TEST_P(PasteRefusedTest, SaysWhyAndChangesNothing) {
    const RefusedCase& c = GetParam();
    QGuiApplication::clipboard()->setText(c.text);
    // First round, on the new window before any game: the refusal must not start one either, which
    // the active flag in the snapshot shows.
    Snapshot before = snapshot();
    press(Paste);
    EXPECT_EQ(takeMessages(), QStringList{c.said});
    EXPECT_TRUE(snapshot() == before);

    // Second round, with a typed digit and a save name at stake: an accepted paste would have
    // replaced the one and emptied the other.
    play(TwoBlanks, Solved1(), With(TwoBlanks, {{7, 0, 2}}));
    form->Edit1->setText(QStringLiteral("存档"));
    before = snapshot();
    press(Paste);
    EXPECT_EQ(takeMessages(), QStringList{c.said});
    EXPECT_TRUE(snapshot() == before);
    // Checked separately because Snapshot does not hold the save name.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("存档"));
}

// Positions in the messages count from 1. Letter has only 80 cells besides the q, yet the
// unreadable character is reported and not the count. BreaksTheRules has 5s in columns 1 and 4 of
// row 1 and names the second of them. Chinese is refused because the heading shares its line with
// the puzzle, unlike the title on a line of its own that is accepted above.
INSTANTIATE_TEST_SUITE_P(
    Texts, PasteRefusedTest,
    ::testing::Values(RefusedCase{"Nothing", QString(), QStringLiteral("剪贴板里没有题目。") + Form},
                      RefusedCase{"Short", QString(80, QLatin1Char('.')),
                                  QStringLiteral("粘贴的题目有 80 格，应为 81 格。") + Form},
                      RefusedCase{"Long", TextOf(One) + QStringLiteral("1"),
                                  QStringLiteral("粘贴的题目有 82 格，应为 81 格。") + Form},
                      RefusedCase{"Letter", QStringLiteral("12q") + QString(78, QLatin1Char('.')),
                                  QStringLiteral("粘贴的内容里有不能识别的字母“q”（第 3 个字符）。") + Form},
                      RefusedCase{"Chinese", QStringLiteral("题目：") + TextOf(One),
                                  QStringLiteral("粘贴的内容里有不能识别的字符“题”（第 1 个字符）。") + Form},
                      RefusedCase{"BreaksTheRules", QStringLiteral("5..5") + QString(77, QLatin1Char('.')),
                                  QStringLiteral("粘贴的题目不合规则：第1行第4列的 5 在第1行里重复了。")},
                      RefusedCase{"NoSolution", TextOf(test::NoSolutionBoard()),
                                  QStringLiteral("粘贴的题目无解。")}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Held keys

// A held key, its repeats marked (Qt's own repeat) or plain (an X server's detectable repeat), shows
// one box, not one per repeat.
TEST_F(SolverKeysTest, AHeldKeyShowsOneBox) {
    play(One, Solved1(), One);
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "repeats marked" : "repeats as plain presses");
        QWidget* grid = form->StringGrid1;
        // The first press, never marked as a repeat. No release follows until the checks on the
        // held key are done.
        QTest::simulateEvent(grid, true, Qt::Key_F3, Qt::ShiftModifier, QString(), false);
        for (int repeat = 0; repeat < 3; ++repeat) {
            if (marked)
                QTest::simulateEvent(grid, false, Qt::Key_F3, Qt::ShiftModifier, QString(), true);
            // In the marked round each repeat is a release and a press, both flagged; in the plain
            // round it is another press that looks like the first, with no release in between.
            // Either way four presses reach the grid and one box may appear.
            QTest::simulateEvent(grid, true, Qt::Key_F3, Qt::ShiftModifier, QString(), marked);
        }
        EXPECT_EQ(takeMessages().size(), 1);
        // The real release, unmarked, ends the hold. The press after it must open a box again, so
        // a guard against repeats may not outlast the key.
        QTest::simulateEvent(grid, false, Qt::Key_F3, Qt::ShiftModifier, QString(), false);
        QTest::keySequence(grid, NextStep);
        EXPECT_EQ(takeMessages().size(), 1) << "the next press after the release";
    }
}

// In the save panel's name box, Ctrl+C and Ctrl+V are the box's own.
TEST_F(SolverKeysTest, InTheNameBoxCopyAndPasteAreTheBoxs) {
    play(One, Solved1(), One);
    // Opens the save panel, so that the name box can take the keyboard.
    form->N1Click();
    form->Edit1->setText(QStringLiteral("名字"));
    form->Edit1->setFocus(Qt::OtherFocusReason);
    // Gives Copy something to take and makes Paste replace the whole name instead of adding to it.
    form->Edit1->selectAll();
    press(Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("名字"));
    // A text the board would accept as a puzzle, so if the window took the key, the givens would
    // change from One to TwoBlanks.
    QGuiApplication::clipboard()->setText(TextOf(TwoBlanks));
    press(Paste);
    EXPECT_EQ(form->Edit1->text(), TextOf(TwoBlanks));
    EXPECT_EQ(GivenCells, One);
    EXPECT_TRUE(takeMessages().isEmpty());
}

} // namespace
} // namespace kalvo
