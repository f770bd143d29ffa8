// The answer check and the hint's decision, over the 81 cell values in CellIndex order.
#pragma once

#include "app/gamestate.h"
#include "engine/solver.h"
#include "engine/steps.h"

#include <optional>
#include <vector>

namespace kalvo {

enum class Verdict {
    Unfinished, // some cell is empty: no verdict
    Right,      // every column, row and box holds each digit 1 to 9 once
    Wrong,      // full, but a digit repeats, or a cell holds something other than one digit 1 to 9
};

// Judges a board by the rule itself. Sums alone would pass a board of repeated digits.
Verdict CheckAnswer(const CellArray& board);

// The board as the solver reads it: each cell value that is one digit 1 to 9 gives that digit, any
// other value an empty cell.
solver::Digits DigitsOf(const CellArray& cells);

// Two equal digits in one house: the first digit, row by row, that repeats one before it, the
// house they share (its row, else its column, else its box), and the two cells, the earlier first.
struct Clash {
    solver::House house;
    int first = -1;  // CellIndex
    int second = -1; // CellIndex
};
std::optional<Clash> FirstClash(const solver::Digits& board);

// The check so far, on the board's digits against the givens (all empty on a custom board, where
// every digit is the player's).
struct CheckSoFarResult {
    bool givensSolvable = true;
    bool boardSolvable = true;
    std::vector<int> wrongCells; // the player's digits that belong to no solution of the givens
    // When the board has no solution though no digit alone is wrong: two of the player's digits
    // that repeat, else the first of them, row by row, after which the board up to it has none.
    std::optional<Clash> clash;
    int breaking = -1; // CellIndex
};
CheckSoFarResult CheckSoFar(const solver::Digits& givens, const solver::Digits& board);

// What the hint does for the selected cell.
struct HintDecision {
    enum class Kind {
        Nothing,    // no board in play, or the cell is a given
        Write,      // the cell takes `digit`
        NoSolution, // the board as it stands has no solution: nothing is written, the player is told
    };
    Kind kind = Kind::Nothing;
    QString digit;
};

// The hint over the board's texts. While every digit on the board of a puzzle with givens agrees with
// the solution, the hint reveals the solution's digit, as it always has. Otherwise the solution may
// not be the one the player is filling towards (most cut puzzles have several), or belongs to another
// puzzle altogether (a custom board has no givens): the digit then comes from a solution of the board
// as it stands, the cell's own digit included when the board still has one with it, so a valid cell
// is never contradicted, and left out when only that digit was in the way.
HintDecision DecideHint(bool gameActive, int col, int row, const CellArray& board, const CellArray& given,
                        const CellArray& solution);

} // namespace kalvo
