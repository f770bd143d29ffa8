#include "engine/rating.h"
#include "engine/steps.h"

#include "engine/solvertestdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>

using namespace kalvo::solver;
using kalvo::test::At;
using kalvo::test::FromRows;

namespace {

using Kind = House::Kind;

// The candidates of every cell as the board's digits leave them, worked out here cell by cell.
std::array<DigitSet, 81> PlainCandidates(const Digits& board) {
    std::array<DigitSet, 81> c{};
    for (int cell = 0; cell < 81; ++cell)
        c[static_cast<std::size_t>(cell)] = Candidates(board, cell);
    return c;
}

bool InHouse(int cell, const House& h) {
    const int row = cell % 9, col = cell / 9;
    switch (h.kind) {
    case Kind::Row:
        return row == h.number;
    case Kind::Column:
        return col == h.number;
    case Kind::Box:
        return (row / 3) * 3 + col / 3 == h.number;
    }
    return false;
}

// Whether the step's placement follows from the candidates.
bool PlacementFollows(const std::array<DigitSet, 81>& c, const Digits& board, const Step& step) {
    const auto bit = static_cast<DigitSet>(1u << (step.digit - 1));
    if (step.placement == Technique::NakedSingle)
        return c[static_cast<std::size_t>(step.cell)] == bit;
    if (!InHouse(step.cell, step.house))
        return false;
    for (int cell = 0; cell < 81; ++cell)
        if (InHouse(cell, step.house) && board[static_cast<std::size_t>(cell)] == 0 &&
            (c[static_cast<std::size_t>(cell)] & bit) != 0 && cell != step.cell)
            return false;
    return (c[static_cast<std::size_t>(step.cell)] & bit) != 0;
}

// Checks a step against the board's one solution, independently of how the finder works: each
// elimination takes away only candidates that some cell it names has and that are not the
// solution's digit there, and after them the placement follows and puts the solution's digit.
void ExpectSound(const Digits& board, const Step& step) {
    const Digits solution = Solve(board).value();
    EXPECT_EQ(board[static_cast<std::size_t>(step.cell)], 0);
    EXPECT_EQ(step.digit, solution[static_cast<std::size_t>(step.cell)]);
    auto c = PlainCandidates(board);
    for (const Elimination& e : step.eliminations) {
        EXPECT_FALSE(e.removedFrom.empty());
        EXPECT_NE(e.removed, 0);
        bool anyLost = false;
        for (int cell : e.removedFrom) {
            auto& mine = c[static_cast<std::size_t>(cell)];
            EXPECT_EQ(e.removed & (1u << (solution[static_cast<std::size_t>(cell)] - 1)), 0u)
                << "removes the solution's digit from cell " << cell;
            anyLost = anyLost || (mine & e.removed) != 0;
            mine = static_cast<DigitSet>(mine & ~e.removed);
        }
        EXPECT_TRUE(anyLost);
    }
    EXPECT_TRUE(PlacementFollows(c, board, step));
}

// Whether an elimination's pattern stands on the candidates, judged from its houses, cells and
// digits alone: the shape each technique needs, worked out here independently of the finder.
bool Stands(const std::array<DigitSet, 81>& c, const Digits& board, const Elimination& e) {
    const auto open = [&](int cell) { return board[static_cast<std::size_t>(cell)] == 0; };
    const auto has = [&](int cell, unsigned digits) {
        return open(cell) && (c[static_cast<std::size_t>(cell)] & digits) != 0;
    };
    const auto cellListed = [&](int cell) {
        return std::find(e.cells.begin(), e.cells.end(), cell) != e.cells.end();
    };
    switch (e.technique) {
    case Technique::LockedCandidates:
        for (int cell = 0; cell < 81; ++cell)
            if (InHouse(cell, e.houses[0]) && !InHouse(cell, e.houses[1]) && has(cell, e.digits))
                return false;
        return true;
    case Technique::NakedPair:
    case Technique::NakedTriple:
    case Technique::NakedQuad:
        for (int cell : e.cells)
            if (!open(cell) || (c[static_cast<std::size_t>(cell)] & ~e.digits) != 0)
                return false;
        return true;
    case Technique::HiddenPair:
    case Technique::HiddenTriple:
    case Technique::HiddenQuad:
        for (int cell = 0; cell < 81; ++cell)
            if (InHouse(cell, e.houses[0]) && !cellListed(cell) && has(cell, e.digits))
                return false;
        return true;
    case Technique::XWing:
        for (int cell = 0; cell < 81; ++cell)
            if ((InHouse(cell, e.houses[0]) || InHouse(cell, e.houses[1])) && !InHouse(cell, e.houses[2]) &&
                !InHouse(cell, e.houses[3]) && has(cell, e.digits))
                return false;
        return true;
    case Technique::Swordfish:
    case Technique::Jellyfish: {
        // The base lines first, then as many cover lines.
        const std::size_t n = e.houses.size() / 2;
        const auto inAny = [&](int cell, std::size_t from) {
            for (std::size_t i = from; i < from + n; ++i)
                if (InHouse(cell, e.houses[i]))
                    return true;
            return false;
        };
        for (int cell = 0; cell < 81; ++cell)
            if (inAny(cell, 0) && !inAny(cell, n) && has(cell, e.digits))
                return false;
        return true;
    }
    case Technique::XYWing:
    case Technique::XYZWing:
        for (std::size_t i = 0; i < e.cells.size(); ++i)
            if (!open(e.cells[i]) || std::popcount(unsigned(c[static_cast<std::size_t>(e.cells[i])])) !=
                                         (i == 0 && e.technique == Technique::XYZWing ? 3 : 2))
                return false;
        return true;
    case Technique::UniqueRectangle:
        // The corners with only the rectangle's two digits come first: two, or three for the first type.
        for (std::size_t i = 0; i < (e.kind == 1 ? 3u : 2u); ++i)
            if (!open(e.cells[i]) || c[static_cast<std::size_t>(e.cells[i])] != e.digits)
                return false;
        // The second type: the other two hold the two digits and the one removed. The fourth: in the
        // house named the digit kept has no place but those two.
        if (e.kind == 2)
            return c[static_cast<std::size_t>(e.cells[2])] == (e.digits | e.removed) &&
                   c[static_cast<std::size_t>(e.cells[3])] == (e.digits | e.removed);
        if (e.kind == 4)
            for (int cell = 0; cell < 81; ++cell)
                if (InHouse(cell, e.houses[0]) && cell != e.cells[2] && cell != e.cells[3] &&
                    has(cell, e.digits & ~e.removed))
                    return false;
        return true;
    case Technique::Skyscraper:
    case Technique::TwoStringKite:
    case Technique::WWing:
    case Technique::XChain:
    case Technique::XYChain:
    case Technique::Chain:
        // Each strong link: the cell's only two candidates, or the digit's only two places in the house.
        for (std::size_t i = 1; i < e.chain.size(); i += 2) {
            const ChainLink &from = e.chain[i - 1], &to = e.chain[i];
            if (to.inCell) {
                if (c[static_cast<std::size_t>(to.cell)] !=
                    ((1u << (from.digit - 1)) | (1u << (to.digit - 1))))
                    return false;
                continue;
            }
            for (int cell = 0; cell < 81; ++cell)
                if (InHouse(cell, to.house) && has(cell, 1u << (to.digit - 1)) && cell != from.cell &&
                    cell != to.cell)
                    return false;
        }
        return true;
    default:
        return false;
    }
}

// Every elimination of the step is needed: without any one of them, the others (each still
// standing on what the earlier ones left) do not lead to the placement.
void ExpectEveryEliminationNeeded(const Digits& board, const Step& step) {
    for (std::size_t without = 0; without < step.eliminations.size(); ++without) {
        auto c = PlainCandidates(board);
        bool chainStands = true;
        for (std::size_t k = 0; k < step.eliminations.size() && chainStands; ++k) {
            if (k == without)
                continue;
            const Elimination& e = step.eliminations[k];
            chainStands = Stands(c, board, e);
            for (int cell : e.removedFrom)
                c[static_cast<std::size_t>(cell)] &= static_cast<DigitSet>(~e.removed);
        }
        EXPECT_FALSE(chainStands && PlacementFollows(c, board, step))
            << "elimination " << without + 1 << " of " << step.eliminations.size() << " is not needed";
    }
}

struct StepCase {
    const char* name;
    const char* rows;
    int row, col, digit;
    Technique placement;
    House house; // for a hidden single
    std::vector<Technique> eliminations;
    std::vector<House> firstHouses; // the houses of the first elimination
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstStepTest : public ::testing::TestWithParam<StepCase> {};

// Each board was met while playing a published puzzle with the finder, at a point where only the
// named technique gives a step.
TEST_P(FirstStepTest, IsFoundByTheOneTechniqueThatGivesIt) {
    const StepCase& c = GetParam();
    const Digits board = FromRows(c.rows);
    const StepResult r = FindNextStep(board);
    ASSERT_EQ(r.outcome, StepOutcome::Found);
    EXPECT_EQ(r.step.cell, At(c.row, c.col));
    EXPECT_EQ(r.step.digit, c.digit);
    EXPECT_EQ(r.step.placement, c.placement);
    if (c.placement == Technique::HiddenSingle) {
        EXPECT_EQ(r.step.house, c.house);
    }
    std::vector<Technique> made;
    for (const Elimination& e : r.step.eliminations)
        made.push_back(e.technique);
    EXPECT_EQ(made, c.eliminations);
    if (!c.firstHouses.empty() && !r.step.eliminations.empty()) {
        EXPECT_EQ(r.step.eliminations.front().houses, c.firstHouses);
    }
    ExpectSound(board, r.step);
    ExpectEveryEliminationNeeded(board, r.step);
    // Without its elimination the placement does not follow from the board.
    if (!c.eliminations.empty()) {
        EXPECT_FALSE(PlacementFollows(PlainCandidates(board), board, r.step));
    }
}

constexpr House Row(int n) {
    return {Kind::Row, n};
}
constexpr House Column(int n) {
    return {Kind::Column, n};
}
constexpr House Box(int n) {
    return {Kind::Box, n};
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FirstStepTest,
    ::testing::Values(
        StepCase{"NakedSingle",
                 "....3..12.236......4.2.7.36416723...8925..37.735...62.28....143...3.25..35....2..",
                 6,
                 3,
                 9,
                 Technique::NakedSingle,
                 {},
                 {},
                 {}},
        StepCase{"HiddenSingleInABox",
                 ".......124...9...........5..7.2.....6.....4.....1.8....18......9...3.7..5.2......",
                 2,
                 8,
                 4,
                 Technique::HiddenSingle,
                 Box(2),
                 {},
                 {}},
        StepCase{"HiddenSingleInARow",
                 ".......12..8.3...........4312.5..........47..76.......5.7...3.....62.......1.....",
                 6,
                 7,
                 2,
                 Technique::HiddenSingle,
                 Row(6),
                 {},
                 {}},
        StepCase{"HiddenSingleInAColumn",
                 ".......12....35......6...737.....3.....4..8..1...........12.....8.....4..5....6..",
                 7,
                 6,
                 1,
                 Technique::HiddenSingle,
                 Column(6),
                 {},
                 {}},
        // Box 2's 8s lie in column 6: none below it.
        StepCase{"LockedCandidatesPointing",
                 "..6....122.8.316..9.1.62.4312.576.3....2.476.76.3..2..517...326...62.1..6.21.....",
                 3,
                 8,
                 8,
                 Technique::HiddenSingle,
                 Row(3),
                 {Technique::LockedCandidates},
                 {Box(2), Column(6)}},
        // Row 3's 6s lie in box 4: none elsewhere in it.
        StepCase{"LockedCandidatesClaiming",
                 "3.27..418718.43...9.4218.37423.8.7.187.4.13..19.3.784.5891742636318.2.74247.3.18.",
                 0,
                 4,
                 6,
                 Technique::HiddenSingle,
                 Column(4),
                 {Technique::LockedCandidates},
                 {Row(3), Box(4)}},
        StepCase{"NakedPair",
                 ".6.4..21394.23168.213.689.4689.1.43.3..8..1.....3..8..4361..598.5.943726792685341",
                 0,
                 5,
                 9,
                 Technique::NakedSingle,
                 {},
                 {Technique::NakedPair},
                 {Column(5)}},
        StepCase{"NakedTriple",
                 "2...8..31.14.23....83......1.23.....4....82..6.82.....5218397463..51....8..6.....",
                 8,
                 5,
                 2,
                 Technique::HiddenSingle,
                 Row(8),
                 {Technique::NakedTriple},
                 {Box(8)}},
        StepCase{"HiddenPair",
                 ".......173.1.87.527......384371..5861..845379985.7.12427....84551.7..2.3...5..7.1",
                 8,
                 4,
                 2,
                 Technique::HiddenSingle,
                 Box(7),
                 {Technique::HiddenPair},
                 {Box(7)}},
        StepCase{"HiddenTriple",
                 "4..7..65126.......1.86.....3...71.2..4..53.........3.....3..4..5..9.....7........",
                 5,
                 8,
                 5,
                 Technique::HiddenSingle,
                 Row(5),
                 {Technique::HiddenTriple},
                 {Box(3)}},
        StepCase{"XWing",
                 "...2...1923195.....9..1..23179...2.....42179..2.87913....1.29..962...8.151..9.3.2",
                 6,
                 7,
                 5,
                 Technique::HiddenSingle,
                 Column(7),
                 {Technique::XWing},
                 {Column(3), Column(5), Row(3), Row(7)}},
        // The newer techniques, each met while playing a published puzzle where it is the simplest
        // that gives a step.
        StepCase{"Swordfish",
                 "1.52.74.6.6.1.5.2..2.3.61.541.52.6..5.26.8.416.8.14.52.4.8512633814625..256...814",
                 1,
                 6,
                 7,
                 Technique::HiddenSingle,
                 Column(6),
                 {Technique::Swordfish},
                 {Column(1), Column(3), Column(4), Row(4), Row(5), Row(8)}},
        StepCase{"XYZWing",
                 "..6....7191.74.362.271.....694.731.5.31...497.7.9146.37..6.1..8..93.721.1..4..7..",
                 6,
                 6,
                 9,
                 Technique::NakedSingle,
                 {},
                 {Technique::XYZWing},
                 {Box(8), Row(6)}},
        StepCase{"UniqueRectangle",
                 "2..7...31.18.23....73......6.23.....7....82..1..2.....5218397463..51....8..6.2...",
                 2,
                 3,
                 1,
                 Technique::NakedSingle,
                 {},
                 {Technique::UniqueRectangle},
                 {}},
        StepCase{"Skyscraper",
                 ".6.4.921394.23168.213.689.4689.1.43.3..8..1.....3..8..4361..598.5.943726792685341",
                 1,
                 8,
                 7,
                 Technique::NakedSingle,
                 {},
                 {Technique::Skyscraper},
                 {Row(2), Row(3)}},
        StepCase{"TwoStringKite",
                 "....564236243185..35.42.8...3..827545.21.438..4..351.24852639..2138..645...541238",
                 0,
                 1,
                 9,
                 Technique::NakedSingle,
                 {},
                 {Technique::TwoStringKite},
                 {Row(4), Column(3)}},
        StepCase{"WWing",
                 "76438..218154.273.2391.7.846985712433526..817147823...573918462.217.63.8.8623.17.",
                 8,
                 5,
                 4,
                 Technique::NakedSingle,
                 {},
                 {Technique::WWing},
                 {Box(2)}},
        StepCase{"SimpleColouring",
                 "8.2635.1767.12835.315.7.8261532.678.9..587231287.13.654.83.157272185.6.353.7.21.8",
                 0,
                 1,
                 4,
                 Technique::NakedSingle,
                 {},
                 {Technique::SimpleColouring},
                 {Box(7)}},
        StepCase{"XChain",
                 ".......71.5...8.............6..4..3.2..176......3..6.......25..4.1......7.5......",
                 3,
                 6,
                 1,
                 Technique::HiddenSingle,
                 Row(3),
                 {Technique::XChain},
                 {}},
        StepCase{"XYChain",
                 "3.978..51174.358..85.1...37.875.1.43.35.7.618.1.8.357.5.342718.7.16583.4.483197.5",
                 6,
                 1,
                 9,
                 Technique::NakedSingle,
                 {},
                 {Technique::XYChain},
                 {}},
        StepCase{"AlternatingChain",
                 ".......41...7.....3............45.6.7.....3...2..17...9..8..2..245......681......",
                 4,
                 7,
                 1,
                 Technique::HiddenSingle,
                 Row(4),
                 {Technique::Chain},
                 {}},
        StepCase{"XYWing",
                 "6.8....17341.87.527.9....38437192586162845379985.7.124276...845514768293893524761",
                 2,
                 5,
                 1,
                 Technique::NakedSingle,
                 {},
                 {Technique::XYWing},
                 {Column(5), Box(1)}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FirstStep, AnXYWingNamesThePivotFirst) {
    const Digits board =
        FromRows("6.8....17341.87.527.9....38437192586162845379985.7.124276...845514768293893524761");
    const StepResult r = FindNextStep(board);
    ASSERT_EQ(r.outcome, StepOutcome::Found);
    ASSERT_EQ(r.step.eliminations.size(), 1u);
    const Elimination& wing = r.step.eliminations[0];
    ASSERT_EQ(wing.cells.size(), 3u);
    const auto pairOf = [&](int cell) { return Candidates(board, cell); };
    // The pivot's two candidates are split between the pincers; they share the third.
    const DigitSet pivot = pairOf(wing.cells[0]), a = pairOf(wing.cells[1]), b = pairOf(wing.cells[2]);
    EXPECT_EQ(std::popcount(unsigned(pivot)), 2);
    EXPECT_EQ(std::popcount(unsigned(pivot & a)), 1);
    EXPECT_EQ(std::popcount(unsigned(pivot & b)), 1);
    EXPECT_EQ(wing.removed, a & b);
    EXPECT_TRUE(InHouse(wing.cells[0], wing.houses[0]) && InHouse(wing.cells[1], wing.houses[0]));
    EXPECT_TRUE(InHouse(wing.cells[0], wing.houses[1]) && InHouse(wing.cells[2], wing.houses[1]));
}

// Made simplest first, the chain here starts with a locked 5 in box 4 that the two eliminations
// after it, which lead to the 5 in row 4 column 4, never use.
// Where no one elimination gives a single at once, the chain goes on from the simplest pattern found,
// not from another: here two locked candidates and a naked pair explain the step, where going on from
// the last pattern found would name an XY-Wing and a naked triple and place another digit.
TEST(FirstStep, AChainGoesOnFromTheSimplestPatternFound) {
    const StepResult r = FindNextStep(
        FromRows(".195..6386..3..791873691........9.......6...9942..3..61...3.96....91254..9.7.6..."));
    ASSERT_EQ(r.outcome, StepOutcome::Found);
    EXPECT_EQ(r.step.cell, At(0, 0));
    EXPECT_EQ(r.step.digit, 4);
    ASSERT_FALSE(r.step.eliminations.empty());
    EXPECT_EQ(r.step.eliminations.front().technique, Technique::LockedCandidates);
    for (const Elimination& e : r.step.eliminations)
        EXPECT_NE(e.technique, Technique::XYWing);
}

// The last pass over the chain drops what the rest can do without: on each board a pattern made early
// turns pointless once the two after it are made, and only that pass sees it.
TEST(FirstStep, AChainDropsAnEliminationTheRestCanDoWithout) {
    struct Case {
        const char* rows;
        int row, col, digit;
        Technique first, second;
    };
    for (const Case& c : {
             Case{"8..9.16..24.......95..........57....7.....1.....41.......2...46...1...9539..6....", 6, 0,
                  1, Technique::HiddenPair, Technique::XYWing},
             Case{"84....3.16.3.418..2.183.4.6912368..4587.9.1633647152897..123648436.8..12128...93.", 1, 8,
                  5, Technique::NakedPair, Technique::Skyscraper},
         }) {
        SCOPED_TRACE(c.rows);
        const Digits board = FromRows(c.rows);
        const StepResult r = FindNextStep(board);
        ASSERT_EQ(r.outcome, StepOutcome::Found);
        EXPECT_EQ(r.step.cell, At(c.row, c.col));
        EXPECT_EQ(r.step.digit, c.digit);
        ASSERT_EQ(r.step.eliminations.size(), 2u);
        EXPECT_EQ(r.step.eliminations[0].technique, c.first);
        EXPECT_EQ(r.step.eliminations[1].technique, c.second);
        ExpectSound(board, r.step);
    }
}

TEST(FirstStep, AChainKeepsOnlyWhatThePlacementNeeds) {
    const Digits board =
        FromRows("781296534593417682462583791.39..184..47..92.3.5...49.7.749.21..91.....2..2.1...79");
    const StepResult r = FindNextStep(board);
    ASSERT_EQ(r.outcome, StepOutcome::Found);
    EXPECT_EQ(r.step.cell, At(4, 4));
    EXPECT_EQ(r.step.digit, 5);
    EXPECT_EQ(r.step.eliminations.size(), 2u);
    ExpectSound(board, r.step);
    ExpectEveryEliminationNeeded(board, r.step);
}

// Met in a published puzzle: the wing's pivot (row 2, column 7) and its second pincer (row 1,
// column 7) share both a column and a box, and the box is the house named.
TEST(FirstStep, AnXYWingPincerInTheLineAndTheBoxOfThePivotIsSeenInTheBox) {
    const Digits board =
        FromRows("2..153.84.4.2.6.313.1.4..26924361875173...462...724193.1.4.235.832.1.64.4..63.21.");
    const StepResult r = FindNextStep(board);
    ASSERT_EQ(r.outcome, StepOutcome::Found);
    ExpectSound(board, r.step);
    ASSERT_FALSE(r.step.eliminations.empty());
    const Elimination& wing = r.step.eliminations.back();
    ASSERT_EQ(wing.technique, Technique::XYWing);
    ASSERT_EQ(wing.cells, (std::vector<int>{At(1, 6), At(1, 0), At(0, 6)}));
    EXPECT_TRUE(InHouse(wing.cells[0], Column(6)) && InHouse(wing.cells[2], Column(6)));
    EXPECT_EQ(wing.houses, (std::vector<House>{Row(1), Box(2)}));
}

struct OutcomeCase {
    const char* name;
    Digits board;
    StepOutcome expected;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

Digits WithAWrongCandidate(Digits board) {
    const Digits solution = Solve(board).value();
    for (int cell = 0; cell < 81; ++cell) {
        const unsigned wrong = Candidates(board, cell) & ~(1u << (solution[cell] - 1));
        if (wrong != 0) {
            board[cell] = static_cast<std::uint8_t>(std::countr_zero(wrong) + 1);
            break;
        }
    }
    return board;
}

std::vector<OutcomeCase> OutcomeCases() {
    const Digits grid = kalvo::test::Templates().front();
    Digits swapped = grid;
    std::swap(swapped[0], swapped[1]);
    const Digits puzzle = kalvo::test::SeventeenGivens().front();
    const auto two = kalvo::test::GridWithTwoSolutions();
    return {
        {"FullGrid", grid, StepOutcome::Full},
        // Full, but two digits swapped within a column: the rows now repeat them.
        {"FullWithAMistake", swapped, StepOutcome::Mistake},
        {"DigitsRepeat", FromRows("5.......5" + std::string(72, '.')), StepOutcome::Mistake},
        // Keeps the rules and still has singles to place, but no solution.
        {"AWrongDigitAmongSingles", WithAWrongCandidate(puzzle), StepOutcome::Mistake},
        {"EmptyBoard", Digits{}, StepOutcome::Several},
        // Four cells of two candidates each, either way round.
        {"TwoSolutionsAndNothingToDeduce", two.givens, StepOutcome::Several},
        // The board below with one placed digit (row 8 column 4) taken out: most cells still hold the
        // same digit in every solution, but no technique here shows one.
        {"SeveralThoughACellIsDetermined",
         FromRows(".76....31.28.......13....286912384..735...862284567...16..7....85....2..34......."),
         StepOutcome::Several},
        // Met after 21 placements in a published puzzle: no technique here finds the next one.
        {"NeedsTrial",
         FromRows(".76....31.28.......13....286912384..735...862284567...16..7....85.4..2..34......."),
         StepOutcome::NeedsTrial},
    };
}

class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, SaysWhyThereIsNoStep) {
    EXPECT_EQ(FindNextStep(GetParam().board).outcome, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, OutcomeTest, ::testing::ValuesIn(OutcomeCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FirstStep, OnABoardWithSeveralSolutionsADeductionStillComesFirst) {
    auto two = kalvo::test::GridWithTwoSolutions();
    // One more empty cell outside the rectangle: its digit is forced in both solutions.
    int extra = 0;
    while (two.givens[extra] == 0)
        ++extra;
    const int digit = two.givens[extra];
    two.givens[extra] = 0;
    const StepResult r = FindNextStep(two.givens);
    ASSERT_EQ(r.outcome, StepOutcome::Found);
    EXPECT_EQ(r.step.cell, extra);
    EXPECT_EQ(r.step.digit, digit);
}

// Played step by step from the start, every step of every sample puzzle is sound, puts the
// solution's digit and names no elimination it can do without; a puzzle ends full or where trial is needed,
// never at a mistake.
TEST(StepByStep, EveryStepOnTheSampleIsSound) {
    int solved = 0;
    const auto puzzles = kalvo::test::SeventeenGivens();
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
        SCOPED_TRACE("sample line " + std::to_string(k + 1));
        Digits board = puzzles[k];
        StepResult r;
        for (int placed = 0; placed < 81; ++placed) {
            r = FindNextStep(board);
            if (r.outcome != StepOutcome::Found)
                break;
            ExpectSound(board, r.step);
            ExpectEveryEliminationNeeded(board, r.step);
            if (::testing::Test::HasFailure())
                return;
            board[static_cast<std::size_t>(r.step.cell)] = static_cast<std::uint8_t>(r.step.digit);
        }
        ASSERT_TRUE(r.outcome == StepOutcome::Full || r.outcome == StepOutcome::NeedsTrial);
        solved += r.outcome == StepOutcome::Full;
    }
    RecordProperty("solved", solved);
}

// Published puzzles with 17 givens (lines as they are printed), each rated by the hardest step on
// the simplest path; without the promise of one solution a unique rectangle is not used and the
// rating goes up to what replaces it; a ceiling stops at the first step above it.
TEST(Rating, IsTheHardestStepOnTheSimplestPath) {
    const struct {
        const char* line;
        double score, withoutUnique, ceiling3;
        Technique hardest;
    } cases[] = {
        {"000000010400000000020000000000050604008000300001090000300400200050100000000807000", 1.5, 1.5, 1.5,
         Technique::HiddenSingle},
        {"000000017300080000000000000007100006000040300085000000200000840010700000000500000", 4.2, 4.2, 3.4,
         Technique::XYWing},
        {"000000036800010000000020000030602000000000190000500800100000900060000070000300000", 4.6, 5.5, 4.6,
         Technique::UniqueRectangle},
        {"000000071050008000000000000060040030200170000000300600000002500401000000700000000", 6.6, 6.6, 3.4,
         Technique::XChain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Digits board{};
        for (int p = 0; p < 81; ++p)
            board[static_cast<std::size_t>((p % 9) * 9 + p / 9)] = static_cast<std::uint8_t>(c.line[p] - '0');
        const Rating r = RateBoard(board, true);
        EXPECT_TRUE(r.solved);
        EXPECT_DOUBLE_EQ(r.score, c.score);
        EXPECT_EQ(r.hardest, c.hardest);
        EXPECT_DOUBLE_EQ(RateBoard(board, false).score, c.withoutUnique);
        const Rating capped = RateBoard(board, true, 3.0);
        EXPECT_EQ(capped.solved, c.score <= 3.0);
        EXPECT_DOUBLE_EQ(capped.score, c.ceiling3);
    }
    // Stuck where the techniques end, and on boards that break the rules or have several solutions.
    EXPECT_FALSE(
        RateBoard(
            FromRows(".76....31.28.......13....286912384..735...862284567...16..7....85.4..2..34......."),
            true)
            .solved);
    EXPECT_FALSE(RateBoard(FromRows("5.......5" + std::string(72, '.')), true).solved);
    EXPECT_FALSE(RateBoard(kalvo::test::GridWithTwoSolutions().givens, false).solved);
}

TEST(Rating, TheLadderRatesAHouseOfABoxBelowALine) {
    EXPECT_DOUBLE_EQ(LadderRating(Technique::HiddenSingle, Kind::Box), 1.2);
    EXPECT_DOUBLE_EQ(LadderRating(Technique::HiddenSingle, Kind::Row), 1.5);
    EXPECT_DOUBLE_EQ(LadderRating(Technique::LockedCandidates, Kind::Box), 2.6);
    EXPECT_DOUBLE_EQ(LadderRating(Technique::LockedCandidates, Kind::Column), 2.8);
    // The ladder is the step finder's order: each rung at least as hard as the one before.
    for (std::size_t i = 1; i < Ladder.size(); ++i)
        EXPECT_LE(Ladder[i - 1].inLine, Ladder[i].inBox) << Ladder[i].name;
}

} // namespace
