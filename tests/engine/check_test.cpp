#include "engine/check.h"
#include "engine/generation.h"
#include "enginetestdata.h"
#include "solvertestboards.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace kalvo {
namespace {

using test::BoardOf;
using test::Template1;

CellArray Solved() {
    return BoardOf(Template1);
}

CellArray WithCell(CellArray board, int i, const QString& value) {
    board[static_cast<std::size_t>(i)] = value;
    return board;
}

struct CheckCase {
    const char* name;
    std::function<CellArray()> board;
    Verdict verdict;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, JudgesByTheRule) {
    EXPECT_EQ(CheckAnswer(GetParam().board()), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, CheckTest,
    ::testing::Values(
        CheckCase{"Solution", Solved, Verdict::Right},
        CheckCase{"OtherValidGrid",
                  [] {
                      CellArray other, given;
                      TransformTemplate(Template1, 3, other, given);
                      return other;
                  },
                  Verdict::Right},
        // Columns 0 and 1 of row 0 swapped: rows and boxes still sum to 45, two columns do not.
        CheckCase{"TwoDigitsOfARowSwapped",
                  [] {
                      CellArray b = Solved();
                      std::swap(b[static_cast<std::size_t>(CellIndex(0, 0))],
                                b[static_cast<std::size_t>(CellIndex(1, 0))]);
                      return b;
                  },
                  Verdict::Wrong},
        // Rows 0 and 1 of column 0 swapped, inside box 0: every column and box still holds each digit
        // once, and only rows 0 and 1 repeat one.
        CheckCase{"TwoDigitsOfAColumnSwappedWithinABox",
                  [] {
                      CellArray b = Solved();
                      std::swap(b[static_cast<std::size_t>(CellIndex(0, 0))],
                                b[static_cast<std::size_t>(CellIndex(0, 1))]);
                      return b;
                  },
                  Verdict::Wrong},
        // The same at the other end of the board: rows 7 and 8 of column 8, inside box 8.
        CheckCase{"TwoDigitsOfTheLastColumnSwappedWithinItsBox",
                  [] {
                      CellArray b = Solved();
                      std::swap(b[static_cast<std::size_t>(CellIndex(8, 7))],
                                b[static_cast<std::size_t>(CellIndex(8, 8))]);
                      return b;
                  },
                  Verdict::Wrong},
        // A Latin square: every row and column holds each digit once, every box repeats some.
        CheckCase{"RightRowsAndColumnsWrongBoxes",
                  [] {
                      CellArray b;
                      for (int col = 0; col < 9; ++col)
                          for (int row = 0; row < 9; ++row)
                              b[static_cast<std::size_t>(CellIndex(col, row))] =
                                  QString::number((col + row) % 9 + 1);
                      return b;
                  },
                  Verdict::Wrong},
        // Every unit sums to 45, yet every digit repeats.
        CheckCase{"AllFives", [] { return BoardOf(QString(81, QLatin1Char('5'))); }, Verdict::Wrong},
        CheckCase{"Zero", [] { return WithCell(Solved(), 40, QStringLiteral("0")); }, Verdict::Wrong},
        CheckCase{"Letter", [] { return WithCell(Solved(), 80, QStringLiteral("x")); }, Verdict::Wrong},
        CheckCase{"TwoCharacters", [] { return WithCell(Solved(), 0, QStringLiteral("12")); },
                  Verdict::Wrong},
        CheckCase{"FullwidthDigit", [] { return WithCell(Solved(), 9, QString(QChar(0xFF15))); },
                  Verdict::Wrong}),
    [](const auto& c) { return std::string(c.param.name); });

// One empty cell anywhere leaves the board unfinished, even where a full row already repeats a digit.
TEST(CheckAnswer, OneEmptyCellAnywhereIsUnfinished) {
    CellArray wrong = Solved();
    std::swap(wrong[0], wrong[9]);
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(CheckAnswer(WithCell(Solved(), i, QString())), Verdict::Unfinished) << i;
        EXPECT_EQ(CheckAnswer(WithCell(wrong, i, QString())), Verdict::Unfinished) << i;
    }
}

// ---- The hint's decision

using test::Placed;
using test::With;
using Kind = HintDecision::Kind;

struct HintCase {
    const char* name;
    bool active;
    CellArray given, solution, board;
    Placed cell; // the selected cell; its digit is unused
    Kind kind;
    int digit = 0;    // the digit written; 0: any digit with which the board still has a solution
    int notDigit = 0; // a digit it must not be (the stale solution's, which would repeat)
};
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class HintDecisionTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintDecisionTest, WritesADigitOfASolutionOfTheBoard) {
    const HintCase& c = GetParam();
    const HintDecision hint = DecideHint(c.active, c.cell.col, c.cell.row, c.board, c.given, c.solution);
    ASSERT_EQ(hint.kind, c.kind);
    if (c.kind != Kind::Write) {
        EXPECT_TRUE(hint.digit.isEmpty());
        return;
    }
    ASSERT_TRUE(IsCellDigit(hint.digit)) << hint.digit.toStdString();
    if (c.digit) {
        EXPECT_EQ(hint.digit, QString::number(c.digit));
    }
    EXPECT_NE(hint.digit, QString::number(c.notDigit));
    // Whatever the digit, the board with it keeps a solution (a stale solution's digit could repeat).
    const CellArray after = With(c.board, {{c.cell.row, c.cell.col, hint.digit.toInt()}});
    EXPECT_GT(solver::CountSolutions(DigitsOf(after), 1), 0);
}

const CellArray Two = test::TwoSolutionPuzzle();
const CellArray One = test::OneSolutionPuzzle();

INSTANTIATE_TEST_SUITE_P(
    Boards, HintDecisionTest,
    ::testing::Values(
        HintCase{"NoGame", false, One, Solved(), One, {8, 8, 0}, Kind::Nothing},
        HintCase{"Given", true, One, Solved(), One, {0, 0, 0}, Kind::Nothing},
        // Every digit on the board agrees with the solution: the solution's digit, whichever of the
        // puzzle's two solutions it is, as the hint always gave.
        HintCase{"AgreeingBoardTheTemplate",
                 true,
                 Two,
                 Solved(),
                 With(Two, {{8, 8, 2}}),
                 {0, 1, 0},
                 Kind::Write,
                 7},
        HintCase{"AgreeingBoardTheOtherSolution",
                 true,
                 Two,
                 test::RectangleSwapped(),
                 Two,
                 {0, 1, 0},
                 Kind::Write,
                 5},
        // The player took the other solution: the solution's 7 would repeat the player's 7 in the row.
        HintCase{"ValidFillAlongAnotherSolution",
                 true,
                 Two,
                 Solved(),
                 With(Two, {{0, 0, 7}}),
                 {0, 1, 0},
                 Kind::Write,
                 5,
                 7},
        HintCase{"ValidDigitInTheCellIsKept",
                 true,
                 Two,
                 Solved(),
                 With(Two, {{0, 1, 5}}),
                 {0, 1, 0},
                 Kind::Write,
                 5},
        HintCase{"WrongDigitInTheCellIsReplaced",
                 true,
                 One,
                 Solved(),
                 With(One, {{8, 8, 1}}),
                 {8, 8, 0},
                 Kind::Write,
                 2},
        HintCase{
            "MistakeElsewhere", true, One, Solved(), With(One, {{3, 3, 1}}), {8, 8, 0}, Kind::NoSolution},
        // A custom board: no givens, the last puzzle's solution (or none) left behind.
        HintCase{"CustomEmpty", true, {}, Solved(), {}, {0, 0, 0}, Kind::Write},
        HintCase{"CustomBeforeAnyPuzzle", true, {}, {}, {}, {4, 4, 0}, Kind::Write},
        HintCase{"CustomPartlyFilled",
                 true,
                 {},
                 Solved(),
                 With({}, {{0, 1, 5}, {3, 0, 1}}),
                 {0, 0, 0},
                 Kind::Write,
                 0,
                 5},
        HintCase{"CustomRepeatInTheCellIsReplaced",
                 true,
                 {},
                 Solved(),
                 With({}, {{0, 0, 5}, {0, 3, 5}}),
                 {0, 3, 0},
                 Kind::Write,
                 0,
                 5},
        HintCase{
            "CustomWithNoSolution", true, {}, Solved(), test::NoSolutionBoard(), {0, 8, 0}, Kind::NoSolution},
        HintCase{"CustomFullOfFives",
                 true,
                 {},
                 Solved(),
                 BoardOf(QString(81, QLatin1Char('5'))),
                 {2, 2, 0},
                 Kind::NoSolution}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(HintDecision, TwoSolutionPuzzleHasTwoAndOneSolutionPuzzleOne) {
    EXPECT_EQ(solver::CountUpToTwo(DigitsOf(Two)), solver::SolutionCount::Several);
    EXPECT_EQ(solver::CountSolutions(DigitsOf(Two), 3), 2);
    EXPECT_EQ(solver::CountUpToTwo(DigitsOf(One)), solver::SolutionCount::One);
    EXPECT_EQ(solver::CountUpToTwo(DigitsOf(test::NoSolutionBoard())), solver::SolutionCount::None);
}

} // namespace
} // namespace kalvo

namespace kalvo {
namespace {

using solver::House;

solver::Digits Placing(std::initializer_list<std::array<int, 3>> placed) {
    solver::Digits d{};
    for (const auto& [row, col, digit] : placed)
        d[static_cast<std::size_t>(CellIndex(col, row))] = static_cast<std::uint8_t>(digit);
    return d;
}

struct ClashCase {
    const char* name;
    solver::Digits board;
    House house;
    int first, second; // CellIndex
};
void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}
class ClashTest : public ::testing::TestWithParam<ClashCase> {};

// On a custom board every digit is the player's: where two repeat, the check names them and their
// house, the row before the column before the box.
TEST_P(ClashTest, NamesTheHouseAndBothCells) {
    const ClashCase& c = GetParam();
    const CheckSoFarResult r = CheckSoFar(solver::Digits{}, c.board);
    EXPECT_TRUE(r.givensSolvable);
    EXPECT_FALSE(r.boardSolvable);
    EXPECT_TRUE(r.wrongCells.empty());
    ASSERT_TRUE(r.clash.has_value());
    EXPECT_EQ(r.clash->house, c.house);
    EXPECT_EQ(r.clash->first, c.first);
    EXPECT_EQ(r.clash->second, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ClashTest,
    ::testing::Values(
        ClashCase{
            "Row", Placing({{0, 1, 1}, {0, 4, 1}}), {House::Kind::Row, 0}, CellIndex(1, 0), CellIndex(4, 0)},
        ClashCase{"Column",
                  Placing({{2, 5, 7}, {8, 5, 7}}),
                  {House::Kind::Column, 5},
                  CellIndex(5, 2),
                  CellIndex(5, 8)},
        // Box 3: rows 1-3 of columns 7-9 (box 7 with rows and columns swapped).
        ClashCase{"BoxOffTheDiagonal",
                  Placing({{0, 6, 4}, {1, 7, 4}}),
                  {House::Kind::Box, 2},
                  CellIndex(6, 0),
                  CellIndex(7, 1)},
        ClashCase{"RowBeforeBox",
                  Placing({{6, 0, 2}, {6, 2, 2}}),
                  {House::Kind::Row, 6},
                  CellIndex(0, 6),
                  CellIndex(2, 6)},
        // The first repeat row by row, whatever CellIndex order says.
        ClashCase{"FirstByRows",
                  Placing({{8, 0, 3}, {8, 1, 3}, {1, 4, 5}, {1, 8, 5}}),
                  {House::Kind::Row, 1},
                  CellIndex(4, 1),
                  CellIndex(8, 1)}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CheckSoFar, WithoutARepeatNamesTheFirstDigitAfterWhichThereIsNoSolution) {
    // Row 1 holds 1 to 8, so its last cell needs the 9 that column 9 already has.
    solver::Digits board = Placing({{5, 8, 9}, {7, 2, 6}});
    for (int col = 0; col < 8; ++col)
        board[static_cast<std::size_t>(CellIndex(col, 0))] = static_cast<std::uint8_t>(col + 1);
    const CheckSoFarResult custom = CheckSoFar(solver::Digits{}, board);
    EXPECT_FALSE(custom.boardSolvable);
    EXPECT_FALSE(custom.clash.has_value());
    EXPECT_EQ(custom.breaking, CellIndex(8, 5));

    // With givens, the same holds of the player's digits alone: the givens are no mistake.
    solver::Digits givens{};
    givens[static_cast<std::size_t>(CellIndex(8, 5))] = 9;
    EXPECT_EQ(CheckSoFar(givens, board).breaking, CellIndex(7, 0));

    // A board with a solution, or one with a wrong digit, gets no such answer.
    EXPECT_EQ(CheckSoFar(solver::Digits{}, Placing({{0, 0, 1}})).breaking, -1);
    EXPECT_TRUE(CheckSoFar(solver::Digits{}, Placing({{0, 0, 1}})).boardSolvable);
}

} // namespace
} // namespace kalvo
