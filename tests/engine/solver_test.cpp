/*
 * Puts whole grids, sample puzzles and small contradictory boards to the solver and checks that
 * its functions agree with one another. A board is 81 values with 0 for an empty cell, indexed
 * column first (col * 9 + row), while the board texts are read row by row and turned round by
 * FromRows. Candidate sets are bit masks with digit d at bit d - 1. The tests share no mutable
 * state: each builds or loads its own boards, and those using templates or sample puzzles read
 * them from files under KALVO_SOURCE_DIR.
 */
#include "engine/solver.h"

#include "engine/solvertestdata.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace kalvo::solver;
using kalvo::test::Extends;
using kalvo::test::FromRows;

namespace {

// Both halves are needed: Filled only counts non-zero cells, and KeepsTheRules also accepts boards
// with gaps, such as the empty one.
bool IsFullGrid(const Digits& board) {
    return KeepsTheRules(board) && kalvo::test::Filled(board) == 81;
}

using kalvo::test::At;
using kalvo::test::GridWithTwoSolutions;
using kalvo::test::TwoSolutions;

TEST(SolverTemplates, EachIsItsOwnOnlySolutionAndSolvesWithCellsRemoved) {
    const auto templates = kalvo::test::Templates();
    // Templates() takes a line only if its key is the next number in turn, so a gap in the library
    // cuts the list short: without key 12, the keys from 13 on are skipped too and the size is 11.
    ASSERT_EQ(templates.size(), 95u);
    // The fixed seed makes each run empty the same cells. The generator runs on from one template
    // to the next, so adding or reordering templates changes the cells drawn for the later ones.
    std::mt19937 random(21);
    for (std::size_t k = 0; k < templates.size(); ++k) {
        SCOPED_TRACE("template " + std::to_string(k + 1));
        const Digits& t = templates[k];
        EXPECT_TRUE(KeepsTheRules(t));
        EXPECT_EQ(CountUpToTwo(t), SolutionCount::One);
        // The limit of 5 leaves room for more, so the 1 is a real count and not the cap.
        EXPECT_EQ(CountSolutions(t, 5), 1);
        EXPECT_EQ(Solve(t), t);

        // Emptied as a hard level empties them: the rest still has a solution that keeps every digit.
        Digits givens = t;
        // A draw that hits an already empty cell is not counted, so exactly 60 different cells are
        // emptied and 21 digits stay.
        for (int emptied = 0; emptied < 60;) {
            const auto cell = static_cast<std::size_t>(random() % 81);
            if (givens[cell] != 0)
                givens[cell] = 0, ++emptied;
        }
        const auto solution = Solve(givens);
        ASSERT_TRUE(solution.has_value());
        EXPECT_TRUE(IsFullGrid(*solution));
        EXPECT_TRUE(Extends(*solution, givens));
        // With 21 digits left the grid may have one solution or several, so only None can be ruled
        // out.
        EXPECT_NE(CountUpToTwo(givens), SolutionCount::None);
    }
}

TEST(SolverPublishedPuzzles, EachOfTheSampleHasOneSolutionFoundTheSameEachTime) {
    const auto puzzles = kalvo::test::SeventeenGivens();
    // Keeps the loop from passing without checking much when the sample file is cut short or
    // empty.
    ASSERT_GE(puzzles.size(), 300u);
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
        SCOPED_TRACE("sample line " + std::to_string(k + 1));
        EXPECT_EQ(kalvo::test::Filled(puzzles[k]), 17);
        EXPECT_EQ(CountUpToTwo(puzzles[k]), SolutionCount::One);
        const auto solution = Solve(puzzles[k]);
        ASSERT_TRUE(solution.has_value());
        EXPECT_TRUE(IsFullGrid(*solution));
        EXPECT_TRUE(Extends(*solution, puzzles[k]));
        // A second call must give the same grid, so Solve may not depend on state left by the
        // first.
        EXPECT_EQ(Solve(puzzles[k]), solution);
    }
}

// A candidate that is not the solution's digit keeps the rules but leaves nothing: only the search
// can tell.
TEST(SolverPublishedPuzzles, AWrongCandidateLeavesNoSolution) {
    const auto puzzles = kalvo::test::SeventeenGivens();
    // Every seventh puzzle is taken, which spreads the check over the sample at a fraction of the
    // work.
    for (std::size_t k = 0; k < puzzles.size(); k += 7) {
        SCOPED_TRACE("sample line " + std::to_string(k + 1));
        const Digits solution = *Solve(puzzles[k]);
        Digits board = puzzles[k];
        for (int cell = 0; cell < 81; ++cell) {
            // Removes the solution's digit from the cell's candidates. With candidates 2, 5 and 8
            // the mask is 146; if the solution has 5, clearing bit 4 leaves 130, that is 2 and 8.
            // A filled cell has no candidates, so givens are passed over.
            const unsigned wrong = Candidates(board, cell) & ~(1u << (solution[cell] - 1));
            if (wrong != 0) {
                // The lowest set bit plus one is the smallest wrong digit: 130 has its lowest bit
                // at 1, which gives 2. One such digit is enough, because the puzzle's only
                // solution has another digit there.
                board[cell] = static_cast<std::uint8_t>(std::countr_zero(wrong) + 1);
                break;
            }
        }
        // Shows that the wrong digit clashes with no peer, so the None below has to come from
        // searching and not from the rules check.
        ASSERT_TRUE(KeepsTheRules(board));
        EXPECT_EQ(CountUpToTwo(board), SolutionCount::None);
        EXPECT_EQ(CountSolutions(board, 3), 0);
        EXPECT_EQ(Solve(board), std::nullopt);
    }
}

// One board without a solution. The name becomes part of the test's name, so it must be unique in
// the suite and hold only letters and digits.
struct NoSolutionCase {
    const char* name;
    const char* rows;
    // False where a digit is repeated in a row, column or box; true where no digit repeats and the
    // contradiction lies in what the empty cells can still take.
    bool keepsTheRules;
};

class NoSolutionTest : public ::testing::TestWithParam<NoSolutionCase> {};

TEST_P(NoSolutionTest, HasNone) {
    std::string rows = GetParam().rows;
    // Lets a case write only its leading rows: the 18 characters of TwiceInARow are filled up with
    // empty cells to the 81 that FromRows demands, as it throws on any other length.
    rows.resize(81, '.');
    const Digits board = FromRows(rows);
    EXPECT_EQ(KeepsTheRules(board), GetParam().keepsTheRules);
    EXPECT_EQ(CountUpToTwo(board), SolutionCount::None);
    EXPECT_EQ(CountSolutions(board, 2), 0);
    EXPECT_EQ(Solve(board), std::nullopt);
    // Found out in a few guesses, not after trying the rest of the board every way.
    EXPECT_LT(GuessesToCount(board, 2), 200);
}

// The first three boards repeat a digit, the other five keep the rules. In the last one the 2, 3
// and 4 of columns 0 and 2 push those digits of box 6 into column 1, where row 8 holds all three
// and leaves them two cells. It holds the search to the same guess limit when the lines run the
// other way.
INSTANTIATE_TEST_SUITE_P(
    Boards, NoSolutionTest,
    ::testing::Values(NoSolutionCase{"TwiceInARow",
                                     "5.......5"
                                     ".........",
                                     false},
                      NoSolutionCase{"TwiceInAColumn",
                                     "........7"
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........7",
                                     false},
                      NoSolutionCase{"TwiceInABox",
                                     "3........"
                                     ".3.......",
                                     false},
                      // Row 0 lacks only 9, and column 8 already holds one.
                      NoSolutionCase{"ACellWithNoCandidate",
                                     "12345678."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........9",
                                     true},
                      // Digit 1 is shut out of every cell of box 0 but one, and 5 stands there.
                      NoSolutionCase{"ADigitWithNoPlaceInABox",
                                     "....1...."
                                     ".......1."
                                     "..5......"
                                     "........."
                                     "........."
                                     "1........"
                                     "........."
                                     "........."
                                     ".1.......",
                                     true},
                      // Columns 0 and 1 hold 1 and 2, so both cells take the 3 that row 0 lacks.
                      NoSolutionCase{"TwoCellsForOneDigit",
                                     "...456789"
                                     "........."
                                     "........."
                                     "1........"
                                     ".2......."
                                     "........."
                                     "2........"
                                     ".1......."
                                     ".........",
                                     true},
                      // Rows 0 and 2 hold 2, 3 and 4 outside box 2, so box 2 needs them in row 1;
                      // column 8 holds all three, which leaves them two cells. No single and no
                      // locked candidate shows it, and the rest of the board is nearly empty: a
                      // search that met box 2 only after filling the rest took minutes.
                      NoSolutionCase{"ThreeDigitsLeftWithTwoCellsOfABox",
                                     "234......"
                                     "........."
                                     "...234..."
                                     "........2"
                                     "........."
                                     "........."
                                     "........3"
                                     "........."
                                     "........4",
                                     true},
                      NoSolutionCase{"TheSameWithRowsAndColumnsSwapped",
                                     "2........"
                                     "3........"
                                     "4........"
                                     "..2......"
                                     "..3......"
                                     "..4......"
                                     "........."
                                     "........."
                                     "...2..3.4",
                                     true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SolverValues, AValueAboveNineHasNoSolutionAndBreaksTheRules) {
    Digits board{};
    // Cell 40 is row 4, column 4. The 10 stands alone on the board, so it can only be refused for
    // its range and not as a repeat.
    board[40] = 10;
    EXPECT_FALSE(KeepsTheRules(board));
    EXPECT_EQ(CountUpToTwo(board), SolutionCount::None);
    EXPECT_EQ(Solve(board), std::nullopt);
}

TEST(SolverSeveral, TheEmptyBoardCountsToAnyLimit) {
    const Digits empty{};
    EXPECT_TRUE(KeepsTheRules(empty));
    EXPECT_EQ(CountUpToTwo(empty), SolutionCount::Several);
    EXPECT_EQ(CountSolutions(empty, 1), 1);
    // The count stops at the limit, so a result equal to the limit means "at least that many".
    EXPECT_EQ(CountSolutions(empty, 100), 100);
    EXPECT_EQ(CountSolutions(empty, 0), 1); // a limit below one counts to one
    const auto solution = Solve(empty);
    ASSERT_TRUE(solution.has_value());
    EXPECT_TRUE(IsFullGrid(*solution));
    // Even with many solutions to choose from, Solve must settle on the same one each time.
    EXPECT_EQ(Solve(empty), solution);
}

TEST(SolverSeveral, ASwappableRectangleGivesExactlyTwo) {
    const TwoSolutions two = GridWithTwoSolutions();
    // A limit of 10 shows that two is the whole count; CountUpToTwo alone could not tell two from
    // more.
    EXPECT_EQ(CountSolutions(two.givens, 10), 2);
    EXPECT_EQ(CountUpToTwo(two.givens), SolutionCount::Several);
    // One more digit in the rectangle settles it.
    Digits one = two.givens;
    // Solve may return either solution and both will do: the corners hold a b / b a, so fixing one
    // of them forces the other three.
    one[two.rectangle[0]] = Solve(two.givens).value()[two.rectangle[0]];
    EXPECT_EQ(CountUpToTwo(one), SolutionCount::One);
}

// One cell of the board below with its expected mask. The cell is a column-first index and may lie
// outside 0 to 80, where the expected set is empty.
struct CandidatesCase {
    const char* name;
    int cell;
    DigitSet expected;
};

class CandidatesTest : public ::testing::TestWithParam<CandidatesCase> {};

// Row 1 holds 7, column 1 holds 3 (in row 8), box 0 holds 1 and 2; cell row 1 column 1 sees them all.
const char* const CandidateRows = "12......."
                                  "........7"
                                  "........."
                                  "........."
                                  "........."
                                  "........."
                                  "........."
                                  "........."
                                  ".3.......";

TEST_P(CandidatesTest, AreTheDigitsThatNoPeerHolds) {
    EXPECT_EQ(Candidates(FromRows(CandidateRows), GetParam().cell), GetParam().expected);
}

// Builds the mask Candidates returns: {4, 5, 6, 8, 9} gives 8 + 16 + 32 + 128 + 256 = 440. Digits
// must be 1 to 9, since a 0 would shift by a negative amount.
constexpr DigitSet Set(std::initializer_list<int> digits) {
    unsigned s = 0;
    for (int d : digits)
        s |= 1u << (d - 1);
    return static_cast<DigitSet>(s);
}

// Each case drops one kind of peer. Row 1, column 2 no longer sees the 3 of column 1, so 3 comes
// back; row 5, column 1 sees only its column, which holds 2 in row 0 and 3 in row 8. An empty set
// stands both for a filled cell and for an index off the board.
INSTANTIATE_TEST_SUITE_P(
    Cells, CandidatesTest,
    ::testing::Values(CandidatesCase{"RowColumnAndBox", At(1, 1), Set({4, 5, 6, 8, 9})},
                      CandidatesCase{"RowAndBox", At(1, 2), Set({3, 4, 5, 6, 8, 9})},
                      CandidatesCase{"ColumnOnly", At(5, 1), Set({1, 4, 5, 6, 7, 8, 9})},
                      CandidatesCase{"NothingSeen", At(5, 5), Set({1, 2, 3, 4, 5, 6, 7, 8, 9})},
                      CandidatesCase{"AFilledCell", At(0, 0), 0}, CandidatesCase{"BeforeTheBoard", -1, 0},
                      CandidatesCase{"PastTheBoard", 81, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DigitsInNoSolution, WithOneSolutionAreThePlayersDigitsThatDiffer) {
    const Digits givens = kalvo::test::SeventeenGivens().front();
    const Digits solution = *Solve(givens);
    Digits board = givens;
    int filled = 0;
    // Enters the first 20 empty cells correctly. With 17 givens 64 cells are empty, so the last
    // two, used below, are not among these.
    for (int cell = 0; cell < 81 && filled < 20; ++cell)
        if (givens[cell] == 0)
            board[cell] = solution[cell], ++filled;
    EXPECT_TRUE(DigitsInNoSolution(givens, board).empty());
    // Two wrong digits, one of them even repeating a digit of its row; the rest stay right.
    std::vector<int> wrong;
    // Walks back from the end but inserts at the front, so the list ends up in ascending cell
    // order, the order the comparison expects.
    for (int cell = 80; cell >= 0 && wrong.size() < 2; --cell)
        if (givens[cell] == 0)
            wrong.insert(wrong.begin(), cell);
    // digit % 9 + 1 is always another digit in range: 4 becomes 5 and 9 becomes 1.
    for (int cell : wrong)
        board[cell] = static_cast<std::uint8_t>(solution[cell] % 9 + 1);
    EXPECT_EQ(DigitsInNoSolution(givens, board), wrong);
    // A digit on a given is not the player's.
    Digits overGiven = board;
    for (int cell = 0; cell < 81; ++cell)
        if (givens[cell] != 0) {
            overGiven[cell] = static_cast<std::uint8_t>(givens[cell] % 9 + 1);
            break;
        }
    // The two wrong digits are still on the board, so the list must stay the same, without the
    // index of the overwritten given.
    EXPECT_EQ(DigitsInNoSolution(givens, overGiven), wrong);
}

TEST(DigitsInNoSolution, WithSeveralSolutionsEachDigitIsJudgedAlone) {
    const TwoSolutions two = GridWithTwoSolutions();
    const Digits first = *Solve(two.givens);
    Digits board = two.givens;
    // Either solution's digit in a rectangle cell belongs to a solution.
    const int cell = two.rectangle[0];
    // The corners are stored as r1c1, r1c2, r2c1, r2c2, so corners 0 and 1 hold different digits
    // and corner 1 has the one that the other solution puts in corner 0.
    const int other = first[two.rectangle[1]]; // the swapped digit
    board[cell] = static_cast<std::uint8_t>(other);
    EXPECT_TRUE(DigitsInNoSolution(two.givens, board).empty());
    board[cell] = first[cell];
    EXPECT_TRUE(DigitsInNoSolution(two.givens, board).empty());
    // Any third digit is in neither.
    int third = 1;
    // Finds the smallest digit other than the two, at most 3: for 5 and 7 it is 1, for 1 and 2 it
    // is 3.
    while (third == first[cell] || third == other)
        ++third;
    board[cell] = static_cast<std::uint8_t>(third);
    // The opposite corner gets a digit that fits a solution. Together with the third digit no
    // solution matches the board, yet only the third may be reported, which shows that digits are
    // judged one by one.
    board[two.rectangle[3]] = first[two.rectangle[3]];
    EXPECT_EQ(DigitsInNoSolution(two.givens, board), std::vector<int>{cell});

    // On an empty board any one digit belongs to some solution, even two equal ones in a row.
    const Digits empty{};
    EXPECT_TRUE(DigitsInNoSolution(empty, FromRows("5.......5" + std::string(72, '.'))).empty());
}

// The givens want a 9 at the end of row 0 while column 8 already has one. An empty result
// therefore does not prove the player's digits right; it also comes back when the givens cannot be
// solved.
TEST(DigitsInNoSolution, GivensWithoutASolutionJudgeNothing) {
    const Digits givens = FromRows("12345678." + std::string(63, '.') + "........9");
    Digits board = givens;
    board[At(4, 4)] = 5;
    EXPECT_TRUE(DigitsInNoSolution(givens, board).empty());
}

} // namespace
