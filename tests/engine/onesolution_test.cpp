#include "engine/generation.h"
#include "engine/levelpuzzles.h"
#include "engine/onesolution.h"
#include "engine/puzzletext.h"
#include "engine/rating.h"
#include "engine/steps.h"

#include "engine/solvertestdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace kalvo::solver;
using kalvo::test::Extends;
using kalvo::test::Filled;
using kalvo::test::FromRows;
using kalvo::test::Templates;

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
// finder), every step explained to the end, the givens the solution's, the drawn number of givens
// kept (the bank has puzzles of every number in every level's range), and a rating in the level's
// band: a step of the level's techniques and none harder.
TEST(OneSolutionDraws, KeepThePromiseAtEveryLevel) {
    for (int level = 0; level < 6; ++level) {
        const kalvo::LevelRange range = kalvo::RangeOf(AllLevels[level]);
        const Band band = LevelBand(level);
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            kalvo::RandomEngine random(seed);
            const DrawnPuzzle p = DrawPuzzle(level, true, random);
            ASSERT_TRUE(Extends(p.solution, p.givens));
            EXPECT_TRUE(KeepsTheRules(p.solution));
            EXPECT_EQ(Filled(p.solution), 81);
            EXPECT_EQ(p.count, Filled(p.givens));
            EXPECT_GE(p.drawnGivens, 81 - range.base - range.span + 1);
            EXPECT_LE(p.drawnGivens, 81 - range.base);
            EXPECT_EQ(p.count, p.drawnGivens);
            EXPECT_EQ(CountSolutions(p.givens, 2), 1);
            EXPECT_TRUE(ExplainedToTheEnd(p.givens, p.solution));
            const Rating r = RateBoard(p.givens, true);
            EXPECT_TRUE(r.solved);
            EXPECT_TRUE(band.Holds(r.score)) << r.score;
        }
    }
}

TEST(OneSolutionDraws, TheSameSeedGivesTheSamePuzzleAndAnotherSeedAnother) {
    for (int level = 0; level < 6; ++level) {
        kalvo::RandomEngine a(7), b(7), c(8);
        const DrawnPuzzle first = DrawPuzzle(level, true, a);
        const DrawnPuzzle again = DrawPuzzle(level, true, b);
        EXPECT_EQ(first.givens, again.givens);
        EXPECT_EQ(first.solution, again.solution);
        EXPECT_NE(first.givens, DrawPuzzle(level, true, c).givens);
    }
}

// Without the mode the draw empties exactly the drawn number of cells of the template, as the level
// box does.
TEST(OneSolutionDraws, WithoutTheModeTheDrawnNumberIsEmptiedAtRandom) {
    for (int level = 0; level < 6; ++level) {
        kalvo::RandomEngine random(3);
        const DrawnPuzzle p = DrawPuzzle(level, false, random);
        EXPECT_TRUE(Extends(p.solution, p.givens));
        EXPECT_EQ(Filled(p.givens), p.drawnGivens);
        Digits grid{};
        for (int q = 0; q < 81; ++q)
            grid[static_cast<std::size_t>(kalvo::TransformedIndex(p.symmetry, q))] =
                LibraryTemplates()[static_cast<std::size_t>(p.templateNumber - 1)]
                                  [static_cast<std::size_t>(q)];
        EXPECT_EQ(p.solution, grid);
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

// Every change keeps a complete grid complete and valid, carries a puzzle with its solution (a given
// goes where its cell goes), and the changes reach different grids: no two alike in a thousand.
TEST(GridTransform, KeepsAGridValidAndReachesDifferentGrids) {
    const Digits grid = Templates().front();
    const Digits puzzle =
        FromRows("4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......");
    const Digits solution = *Solve(puzzle);
    std::set<Digits> seen;
    kalvo::RandomEngine random(5);
    for (int i = 0; i < 1000; ++i) {
        const GridTransform t = RandomGridTransform(random);
        const Digits turned = Transformed(grid, t);
        ASSERT_EQ(Filled(turned), 81);
        ASSERT_TRUE(KeepsTheRules(turned));
        seen.insert(turned);
        const Digits turnedPuzzle = Transformed(puzzle, t);
        ASSERT_EQ(Filled(turnedPuzzle), Filled(puzzle));
        ASSERT_TRUE(Extends(Transformed(solution, t), turnedPuzzle));
        ASSERT_EQ(CountSolutions(turnedPuzzle, 2), 1);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // The identity changes nothing; each kind of move alone, on a board of one digit.
    EXPECT_EQ(Transformed(grid, GridTransform{}), grid);
    Digits one{};
    one[static_cast<std::size_t>(kalvo::CellIndex(1, 0))] = 5; // column 1, row 0
    GridTransform t;
    t.digit[5] = 7;
    t.row = {2, 1, 0, 3, 4, 5, 6, 7, 8};
    t.column = {0, 2, 1, 3, 4, 5, 6, 7, 8};
    Digits expected{};
    expected[static_cast<std::size_t>(kalvo::CellIndex(2, 2))] = 7;
    EXPECT_EQ(Transformed(one, t), expected);
    t.transpose = true;
    expected = Digits{};
    expected[static_cast<std::size_t>(kalvo::CellIndex(2, 2))] = 7;
    EXPECT_EQ(Transformed(one, t), expected);
    t.row = {3, 4, 5, 0, 1, 2, 6, 7, 8};
    expected = Digits{};
    expected[static_cast<std::size_t>(kalvo::CellIndex(3, 2))] = 7; // row 3 becomes column 3, column 2 row 2
    EXPECT_EQ(Transformed(one, t), expected);
}

// Every puzzle the program carries: a number of givens in its level's range, one solution, and a
// rating in its level's band; every number of every range has puzzles, so the drawn number is kept.
TEST(StoredLevelPuzzles, EveryShippedPuzzleKeepsItsLevelsPromise) {
    EXPECT_TRUE(StoredLevelPuzzles(-1).empty());
    EXPECT_TRUE(StoredLevelPuzzles(6).empty());
    for (int level = 0; level < 6; ++level) {
        const kalvo::LevelRange range = kalvo::RangeOf(AllLevels[level]);
        const Band band = LevelBand(level);
        std::map<int, int> perCount;
        for (const Digits& p : StoredLevelPuzzles(level)) {
            SCOPED_TRACE("level " + std::to_string(level) + ": " + PuzzleText(p));
            const int n = Filled(p);
            ++perCount[n];
            EXPECT_GE(n, 81 - range.base - range.span + 1);
            EXPECT_LE(n, 81 - range.base);
            ASSERT_EQ(CountSolutions(p, 2), 1);
            const Rating r = RateBoard(p, true);
            EXPECT_TRUE(r.solved);
            EXPECT_TRUE(band.Holds(r.score)) << r.score;
        }
        for (int n = 81 - range.base - range.span + 1; n <= 81 - range.base; ++n)
            EXPECT_GE(perCount[n], 20) << "level " << level << ", " << n << " givens";
    }
}

// A stored puzzle is taken with the number of givens asked for, else the nearest above; one without
// exactly one solution (damaged) is refused and another taken; nothing at or above the number, or
// nothing sound, gives no puzzle.
TEST(PickStoredPuzzle, TakesTheNearestNumberAboveAndRefusesDamagedPuzzles) {
    const Digits sound =
        FromRows("4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......");
    const Digits soundSolution = *Solve(sound);
    Digits more = sound; // the same with three givens more
    for (int i = 0, added = 0; added < 3; ++i)
        if (more[static_cast<std::size_t>(i)] == 0) {
            more[static_cast<std::size_t>(i)] = soundSolution[static_cast<std::size_t>(i)];
            ++added;
        }
    Digits several = sound; // a given less: several solutions
    for (std::size_t i = 0; i < 81; ++i)
        if (several[i] != 0) {
            several[i] = 0;
            break;
        }
    ASSERT_EQ(CountSolutions(several, 2), 2);
    Digits none = sound; // a given that keeps the rules but no solution has
    for (std::size_t i = 0; i < 81 && none == sound; ++i)
        for (std::uint8_t d = 1; d <= 9 && sound[i] == 0 && none == sound; ++d) {
            none[i] = d;
            if (d == soundSolution[i] || !KeepsTheRules(none))
                none[i] = 0;
        }
    ASSERT_EQ(CountSolutions(none, 1), 0);
    const int n = Filled(sound);
    const struct {
        const char* name;
        std::vector<Digits> stored;
        int wanted;
        int count; // 0: no puzzle
    } cases[] = {
        {"the number asked for", {more, sound}, n, n},
        {"the nearest above", {more, sound}, n - 2, n},
        {"more givens when none has as few", {more}, n, n + 3},
        {"above every stored one", {more, sound}, n + 4, 0},
        {"several solutions refused", {several, several, more}, n - 1, n + 3},
        {"no solution refused", {none, none, sound}, n, n},
        {"only damaged ones", {several, none}, 17, 0},
        {"an empty bank", {}, 17, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            kalvo::RandomEngine random(seed);
            const auto picked = PickStoredPuzzle(c.stored, c.wanted, random);
            ASSERT_EQ(picked.has_value(), c.count != 0);
            if (!picked)
                continue;
            EXPECT_EQ(picked->count, c.count);
            EXPECT_EQ(Filled(picked->givens), c.count);
            EXPECT_TRUE(Extends(picked->solution, picked->givens));
            EXPECT_EQ(CountSolutions(picked->givens, 2), 1);
        }
    }
}

TEST(ReadLevelPuzzles, TakesTheLinesOfPuzzlesAndSkipsTheRest) {
    const std::string puzzle =
        "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......";
    const std::string lines[] = {
        "# a comment\r",
        "2=" + puzzle + "\r", // level 2, CR LF
        "",
        "6=" + puzzle,            // level 6
        "0=" + puzzle,            // no level 0
        "7=" + puzzle,            // nor 7
        "x=" + puzzle,            // no number
        "12=" + puzzle,           // nor this
        "2" + puzzle,             // no '='
        "2=" + puzzle.substr(1),  // 80 cells
        "2=" + puzzle + ".",      // 82 cells
        "2=0" + puzzle.substr(1), // '0' is no empty cell here
        "2=x" + puzzle.substr(1), // nor 'x'
        "2= " + puzzle.substr(1), // nor a blank
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    text.pop_back(); // the last line without a break
    const LevelBank bank = ReadLevelPuzzles(text);
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(bank[static_cast<std::size_t>(level)].size(), level == 1 || level == 5 ? 1u : 0u) << level;
    ASSERT_EQ(bank[1].size(), 1u);
    EXPECT_EQ(bank[1][0], FromRows(puzzle));
}
