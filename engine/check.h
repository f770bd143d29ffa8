// The answer check and the hint's decision, over the 81 cell values in CellIndex order.
#pragma once

#include "app/gamestate.h"

#include <optional>

namespace kalvo {

enum class Verdict {
    Unfinished, // some cell is empty: no verdict
    Right,      // every column, row and box holds each digit 1 to 9 once
    Wrong,      // full, but a digit repeats, or a cell holds something other than one digit 1 to 9
};

// Judges a board by the rule itself. Sums alone would pass a board of repeated digits.
Verdict CheckAnswer(const CellArray& board);

// The cell whose solution digit the hint reveals, or nullopt when the hint does nothing: no board in
// play, the cell is a given, or the solution holds no digit there (a custom board before any
// puzzle), where revealing would only empty the player's cell.
std::optional<int> HintTarget(bool gameActive, int col, int row, const CellArray& given,
                              const CellArray& solution);

} // namespace kalvo
