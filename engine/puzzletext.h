// Puzzles in and out as the common one-line text: 81 characters row by row, a digit for a given and
// '.' (or '0') for an empty cell. Reading takes the other forms people copy too, where their meaning
// is plain; reading it is reading outside bytes: every form that is not accepted gets its reason.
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
    BadCharacter,   // a character that is no cell, separator or blank, outside a title line
    BreaksTheRules, // two equal digits in one row, column or box (cell holds one of them)
    NoSolution,     // keeps the rules but cannot be completed
    Ambiguous,      // a line whose tabs or grid lines do not fix where its cells are (count holds the line)
};

struct ParsedPuzzle {
    PuzzleTextError error = PuzzleTextError::None;
    Digits givens{};      // CellIndex order
    Digits solution{};    // the solver's solution, when error is None
    bool several = false; // more than one solution
    int count = 0; // WrongLength: cells found; BadCharacter: the character's offset; Ambiguous: line, from 1
    int cell = -1; // BreaksTheRules: CellIndex of the second of the equal digits
};

// Reads a pasted text, row by row: the digits 1-9 are givens; '0', '.', '_', '*', 'x' and 'X' are
// empty cells, and so is '-' in a line of cells. Spaces, line breaks and tabs (but those below) are ignored,
// so a nine-line grid reads the same as the line. A printed grid's bars '|', its rules of '-', '='
// and '+' (or box-drawing lines), brackets and the commas between cells are no cells; an empty field between
// commas is an empty cell. Where a line of dashes alone or a comma at a line's end could be either,
// the reading that makes 81 cells is taken. Full-width forms (１２３, ．, ０, ｜) read as their
// half-width ones, and '。' as '.'. Between tabs, as a spreadsheet copies its rows, each field is one
// cell and an empty field an empty one. A grid drawn with lines whose empty cells are blank is read by
// the places of its cells, which its bars fix; where they do not, the text is Ambiguous. A first line with a
// character no grid holds is a title and is skipped when the lines after it hold the puzzle. The text is
// UTF-8 bytes; a byte order mark at its start is skipped (offsets still count it). The givens are filled once
// there are 81 cells, for BreaksTheRules and NoSolution too, and the second of two equal digits is the later
// one in reading order (row by row).
ParsedPuzzle ReadPuzzleText(std::string_view text);

} // namespace kalvo::solver
