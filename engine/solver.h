// The solver: how many solutions a board has, one of them, and each empty cell's candidates. Plain
// C++ over digits, no Qt and no widget, so tests, the benchmark and the fuzzers call it directly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalvo::solver {

// A board as the solver sees it: 81 cells in CellIndex order (column × 9 + row, column first, as
// every board array of the game), each 0 for an empty cell or a digit 1 to 9.
using Digits = std::array<std::uint8_t, 81>;

// A set of digits: bit d - 1 stands for digit d.
using DigitSet = std::uint16_t;

// The number of solutions of a board, counted up to a limit.
enum class SolutionCount { None, One, Several };

// Counts the solutions of the board up to limit (at least 1) and gives min(count, limit). A board
// whose digits already repeat within a row, column or box, or that holds a value above 9, has none.
int CountSolutions(const Digits& board, int limit);

// The work CountSolutions does on the board: the number of times its search stops to guess, after
// what the rules alone decide. Under one on average for the published 17-clue puzzles.
int GuessesToCount(const Digits& board, int limit);

// None, One or Several (two or more).
SolutionCount CountUpToTwo(const Digits& board);

// One solution of the board, the same each time for the same board; nullopt when there is none.
std::optional<Digits> Solve(const Digits& board);

// The digits that no digit of the board in the cell's row, column or box excludes; the empty set for
// a cell that holds a digit.
DigitSet Candidates(const Digits& board, int cellIndex);

// The cells where board holds a digit that givens does not, and that digit belongs to no solution of
// givens (givens with that one digit added has none). For givens with one solution: the player's
// digits that differ from it. CellIndex order; empty when givens themselves have no solution.
std::vector<int> DigitsInNoSolution(const Digits& givens, const Digits& board);

// True when no digit repeats within a row, column or box and every value is 0 to 9.
bool KeepsTheRules(const Digits& board);

} // namespace kalvo::solver
