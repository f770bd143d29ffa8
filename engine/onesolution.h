// Puzzles with one solution that the step finder explains from the first step to the last. Beside
// the level's usual cutting, which empties cells at random: here the cells to empty are chosen so the
// puzzle keeps one solution and needs no trial, and the number of givens drawn is kept where such a
// puzzle is found (else the nearest number above). Plain C++: the window, the command line, the tests
// and the benchmark call it alike.
#pragma once

#include "engine/levelpuzzles.h"
#include "engine/random.h"
#include "engine/solver.h"
#include "engine/steps.h"

#include <bitset>
#include <span>
#include <string_view>
#include <vector>

namespace kalvo::solver {

// The cells that keep their digit, one bit per CellIndex.
using GivenSet = std::bitset<81>;

// Sets of few givens searched ahead of time for each template, read from the data the program
// carries. Each is in the template's own order (before any symmetry), and each leaves a puzzle of one
// solution that the step finder solves to the end. Empty for a number without data.
std::span<const GivenSet> StoredGivenSets(int templateNumber);

// The same sets read from a text: lines "k=" and 81 characters, '1' for a given and '.' for an empty
// cell; lines starting with '#' and blank lines are skipped. Index k - 1 holds template k's sets.
std::vector<std::vector<GivenSet>> ReadGivenSets(std::string_view text);

// A set of template cells carried to the solution under one of the four symmetries of the template
// transform (0 main-diagonal reflection, 1 identity, 2 anti-diagonal reflection, 3 half turn).
GivenSet TransformGivenSet(const GivenSet& set, int symmetry);

struct OneSolutionPuzzle {
    Digits givens{}; // CellIndex order, 0 for an empty cell
    int count = 0;   // the givens it has: the number asked for, or the nearest above that was found
};

// Keeps wanted givens of the complete solution (at least 17 and at most 81) so the puzzle has one
// solution and SolvesStepByStep holds. stored are sets known to work for this solution (already
// carried through its symmetry), the cheapest way to few givens: one of them with more givens added
// at random. Many givens come from emptying cells at random while the promise holds. The same
// solution, number, sets and generator state give the same puzzle.
OneSolutionPuzzle CutWithOneSolution(const Digits& solution, int wanted, std::span<const GivenSet> stored,
                                     RandomEngine& random);

// The templates the program carries, in the library's order (template k at index k - 1), each in
// CellIndex order: the same grids as zuvo.ini, read without the file.
std::span<const Digits> LibraryTemplates();

// The one-solution mode's puzzle of a level (0 学前 to 5 博士后) with wanted givens: one of the
// level's stored puzzles, turned at random (its own solution, not the template's), so it needs a step
// of the level's band and none above. Should the bank have none with wanted givens or more (damaged
// data), the template's solution cut as CutWithOneSolution does, with the stored sets given.
LevelPuzzle CutForLevel(int level, const Digits& solution, int wanted, std::span<const GivenSet> stored,
                        RandomEngine& random);

// A puzzle drawn the way a new game draws one, for callers without the window (the command line, the
// benchmark, the tests).
struct DrawnPuzzle {
    Digits solution{};
    Digits givens{};
    int templateNumber = 0; // 1 to the number of templates
    int symmetry = 0;       // as TransformGivenSet numbers them
    int drawnGivens = 0;    // 81 minus the cells the level drew to empty
    int count = 0;          // the givens the puzzle has
};

// Draws the template, its symmetry and the number of cells to empty (the level's base plus a draw
// below its span) in that order, then: with oneSolution, CutForLevel; else empties cells, column and
// row at random, as the level box's new game does. level is 0 (学前) to 5 (博士后).
DrawnPuzzle DrawPuzzle(int level, bool oneSolution, RandomEngine& random);

} // namespace kalvo::solver
