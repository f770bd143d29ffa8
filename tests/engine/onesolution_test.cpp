#include "engine/generation.h"
#include "engine/onesolution.h"
#include "engine/steps.h"

#include "engine/solvertestdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kalvo::solver;
using kalvo::test::Extends;
using kalvo::test::Filled;
using kalvo::test::FromRows;

namespace {

// The step finder as the player meets it: asked again after each step, with the step's digit placed.
// True when it reaches the full board; each placed digit must be the solution's.
bool ExplainedToTheEnd(Digits board, const Digits& solution) {
    for (;;) {
        const StepResult r = FindNextStep(board);
        if (r.outcome == StepOutcome::Full)
            return board == solution;
        if (r.outcome != StepOutcome::Found ||
            solution[static_cast<std::size_t>(r.step.cell)] != r.step.digit)
            return false;
        board[static_cast<std::size_t>(r.step.cell)] = static_cast<std::uint8_t>(r.step.digit);
    }
}

const kalvo::Level AllLevels[] = {kalvo::Level::Preschool,  kalvo::Level::Primary, kalvo::Level::Secondary,
                                  kalvo::Level::University, kalvo::Level::Doctor,  kalvo::Level::Postdoc};

} // namespace

// The promise over many draws at every level: one solution (counted by the solver, not the step
// finder), every step explained to the end, the givens the solution's, and the drawn number of givens
// kept, or more; from 20 givens up always kept, since every template has a stored set of 20 or fewer.
TEST(OneSolutionDraws, KeepThePromiseAtEveryLevel) {
    for (kalvo::Level level : AllLevels) {
        const kalvo::LevelRange range = kalvo::RangeOf(level);
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)) + ", seed " +
                         std::to_string(seed));
            kalvo::RandomEngine random(seed);
            const DrawnPuzzle p = DrawPuzzle(range.base, range.span, true, random);
            ASSERT_TRUE(Extends(p.solution, p.givens));
            EXPECT_EQ(p.count, Filled(p.givens));
            EXPECT_GE(p.count, p.drawnGivens);
            EXPECT_GE(p.drawnGivens, 81 - range.base - range.span + 1);
            EXPECT_LE(p.drawnGivens, 81 - range.base);
            if (p.drawnGivens >= 20) {
                EXPECT_EQ(p.count, p.drawnGivens);
            }
            EXPECT_EQ(CountSolutions(p.givens, 2), 1);
            EXPECT_TRUE(ExplainedToTheEnd(p.givens, p.solution));
        }
    }
}

TEST(OneSolutionDraws, TheSameSeedGivesTheSamePuzzleAndAnotherSeedAnother) {
    const kalvo::LevelRange range = kalvo::RangeOf(kalvo::Level::Postdoc);
    kalvo::RandomEngine a(7), b(7), c(8);
    const DrawnPuzzle first = DrawPuzzle(range.base, range.span, true, a);
    EXPECT_EQ(first.givens, DrawPuzzle(range.base, range.span, true, b).givens);
    EXPECT_NE(first.givens, DrawPuzzle(range.base, range.span, true, c).givens);
}

// Without the mode the draw empties exactly the drawn number of cells, as the level box does.
TEST(OneSolutionDraws, WithoutTheModeTheDrawnNumberIsEmptiedAtRandom) {
    for (kalvo::Level level : AllLevels) {
        const kalvo::LevelRange range = kalvo::RangeOf(level);
        kalvo::RandomEngine random(3);
        const DrawnPuzzle p = DrawPuzzle(range.base, range.span, false, random);
        EXPECT_TRUE(Extends(p.solution, p.givens));
        EXPECT_EQ(Filled(p.givens), p.drawnGivens);
    }
}

// Fewer givens than any known set allows: the nearest number above that keeps the promise, never a
// puzzle of several solutions. With the stored sets that is the fewest among them; without, what
// emptying at random reaches.
TEST(CutWithOneSolution, BelowWhatIsKnownGivesTheNearestAboveThatHolds) {
    const Digits& grid = LibraryTemplates()[0];
    const std::span<const GivenSet> stored = StoredGivenSets(1);
    ASSERT_FALSE(stored.empty());
    std::size_t fewest = 81;
    for (const GivenSet& s : stored)
        fewest = std::min(fewest, s.count());
    for (const bool withStored : {true, false}) {
        kalvo::RandomEngine random(11);
        const OneSolutionPuzzle p =
            CutWithOneSolution(grid, 17, withStored ? stored : std::span<const GivenSet>{}, random);
        EXPECT_EQ(p.count, Filled(p.givens));
        if (withStored) {
            EXPECT_EQ(p.count, static_cast<int>(fewest));
        }
        EXPECT_GT(p.count, 17);
        EXPECT_EQ(CountSolutions(p.givens, 2), 1);
        EXPECT_TRUE(ExplainedToTheEnd(p.givens, grid));
    }
    // And the whole grid asked for stays whole.
    kalvo::RandomEngine random(1);
    EXPECT_EQ(CutWithOneSolution(grid, 81, stored, random).givens, grid);
}

// Every set the program carries: for a template of the library, one solution, explained to the end,
// and no more givens than are worth carrying; every template has at least one, under every symmetry.
TEST(StoredGivenSets, EveryShippedSetKeepsThePromise) {
    const std::span<const Digits> templates = LibraryTemplates();
    ASSERT_EQ(templates.size(), 95u);
    EXPECT_TRUE(StoredGivenSets(0).empty());
    EXPECT_TRUE(StoredGivenSets(96).empty());
    int sets = 0;
    for (int k = 1; k <= 95; ++k) {
        SCOPED_TRACE("template " + std::to_string(k));
        const std::span<const GivenSet> stored = StoredGivenSets(k);
        ASSERT_FALSE(stored.empty());
        EXPECT_LE(std::min_element(stored.begin(), stored.end(),
                                   [](const GivenSet& a, const GivenSet& b) { return a.count() < b.count(); })
                      ->count(),
                  20u);
        for (const GivenSet& set : stored) {
            ++sets;
            EXPECT_LE(set.count(), 23u);
            for (int symmetry = 0; symmetry < 4; ++symmetry) {
                Digits solution{}, givens{};
                for (int p = 0; p < 81; ++p)
                    solution[static_cast<std::size_t>(kalvo::TransformedIndex(symmetry, p))] =
                        templates[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(p)];
                const GivenSet carried = TransformGivenSet(set, symmetry);
                ASSERT_EQ(carried.count(), set.count());
                for (std::size_t i = 0; i < 81; ++i)
                    givens[i] = carried[i] ? solution[i] : std::uint8_t{0};
                EXPECT_EQ(CountSolutions(givens, 2), 1);
                // The full walk once per set; the symmetries change the order of the steps only.
                if (symmetry == 1) {
                    EXPECT_TRUE(ExplainedToTheEnd(givens, solution));
                } else {
                    EXPECT_TRUE(SolvesStepByStep(givens));
                }
            }
        }
    }
    EXPECT_GE(sets, 95);
}

TEST(ReadGivenSets, TakesTheLinesOfSetsAndSkipsTheRest) {
    const std::string none(81, '.');
    const std::string one = "1" + std::string(80, '.');
    const std::string lines[] = {
        "# a comment\r",
        "2=" + one + "\r", // the first set of template 2, CR LF
        "",
        "2=" + none,          // its second
        "x=" + one,           // no number
        "-2=" + one,          // nor this
        "=" + one,            // nor this
        "99999=" + one,       // too long a number
        "0=" + one,           // no template 0
        "3=" + one + ".",     // 82 cells
        "3" + one,            // no '='
        "4=" + one.substr(1), // 80 cells
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    text.pop_back(); // the last line without a break
    const auto sets = ReadGivenSets(text);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_TRUE(sets[0].empty());
    ASSERT_EQ(sets[1].size(), 2u);
    EXPECT_EQ(sets[1][0].count(), 1u);
    EXPECT_TRUE(sets[1][0][0]);
    EXPECT_EQ(sets[1][1].count(), 0u);
}

// The quick walk agrees with the step finder's own, on boards where the step finder stops for each
// of its reasons and on one it explains to the end.
TEST(SolvesStepByStep, AgreesWithTheStepFinder) {
    const Digits grid = kalvo::test::Templates().front();
    Digits wrong = grid;
    wrong[0] = 0;
    wrong[1] = wrong[1] == 9 ? 1 : 9; // a digit that repeats in its column's box or row
    const auto two = kalvo::test::GridWithTwoSolutions();
    Digits forced = grid;
    forced[40] = 0;
    const struct {
        const char* name;
        Digits board;
        bool solves;
    } cases[] = {
        {"full grid", grid, true},
        {"one cell open", forced, true},
        {"two solutions", two.givens, false},
        {"empty board", Digits{}, false},
        {"a wrong digit", wrong, false},
        {"needs trial",
         FromRows(".76....31.28.......13....286912384..735...862284567...16..7....85.4..2..34......."),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Technique hardest = Technique::XYWing;
        EXPECT_EQ(SolvesStepByStep(c.board, &hardest), c.solves);
        if (c.solves) {
            EXPECT_EQ(hardest, Technique::NakedSingle);
        }
    }
}
