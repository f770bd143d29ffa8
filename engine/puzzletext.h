// Puzzles in and out as the common one-line text: 81 characters row by row, a digit for a given and
// '.' (or '0') for an empty cell. Reading it is reading outside bytes: every form that is not
// accepted gets its reason.
#pragma once

#include "engine/solver.h"

#include <string>
#include <string_view>

namespace kalvo::solver {

// The board as one line: row 0 from column 0 to 8, then row 1, …; '.' for an empty cell.
std::string PuzzleText(const Digits& board);

enum class PuzzleTextError {
    None,
    WrongLength,    // not 81 cells (count holds how many were found)
    BadCharacter,   // a character that is neither a digit, '.', a space nor a line break
    BreaksTheRules, // two equal digits in one row, column or box (cell holds one of them)
    NoSolution,     // keeps the rules but cannot be completed
};

struct ParsedPuzzle {
    PuzzleTextError error = PuzzleTextError::None;
    Digits givens{};      // CellIndex order
    Digits solution{};    // the solver's solution, when error is None
    bool several = false; // more than one solution
    int count = 0;        // WrongLength: cells found; BadCharacter: the character's offset in the text
    int cell = -1;        // BreaksTheRules: CellIndex of the second of the equal digits
};

// Reads a pasted text: the digits 1-9, '0' or '.' for an empty cell; spaces, tabs and line breaks
// are ignored anywhere, so a nine-line grid reads the same as the line. The text is UTF-8 bytes; a
// byte order mark at its start is skipped (offsets still count it). The reading stops at the first
// bad character; the givens are filled once there are 81 cells, for BreaksTheRules and NoSolution
// too, and the second of two equal digits is the later one in reading order (row by row).
ParsedPuzzle ReadPuzzleText(std::string_view text);

} // namespace kalvo::solver
