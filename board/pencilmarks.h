// Pencil marks: the player's own candidates, up to nine small digits in each cell, and the rules
// that need no window: which cell takes a mark, filling every empty cell from its candidates, the
// clean-up after a committed digit, and the text a save keeps them in.
#pragma once

#include "app/gamestate.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kalvo {

// The marks of one cell: bit d - 1 stands for digit d, so 0 is a cell without marks.
using MarkSet = std::uint16_t;
inline constexpr MarkSet AllMarks = 0x1FF;
// The marks of the board, in CellIndex order.
using MarkArray = std::array<MarkSet, 81>;

constexpr MarkSet MarkBit(int digit) {
    return digit >= 1 && digit <= 9 ? MarkSet(1u << (digit - 1)) : MarkSet(0);
}

// Whether a cell shows no digit: no text, and no committed digit whose picture covers it. Only such a
// cell shows its marks, and only such a cell takes a new one.
bool ShowsNoDigit(const QString& text, const QString& committed);

// Whether the player may add or remove a mark in the cell: a board in play, a cell that is not given
// and shows no digit.
bool CanMark(bool gameActive, const QString& given, const QString& text, const QString& committed);

// The marks after every cell that shows no digit got its candidates: the digits that no digit in its
// row, column or box excludes, read from the cell texts as the candidates key reads them. Cells that
// show a digit keep what they had.
MarkArray FilledMarks(const MarkArray& marks, const CellArray& texts, const CellArray& committed);

// Takes the digit's mark out of every other cell of the row, column and box of cell `index`.
void RemovePeerMarks(MarkArray& marks, int index, int digit);

// The marks that the commits between two committed layers leave: each cell whose committed digit
// became another digit takes that digit's mark out of its row, column and box.
MarkArray MarksAfterCommits(const MarkArray& marks, const CellArray& committedBefore,
                            const CellArray& committedAfter);

// A save's marks as text. Empty when no cell has a mark; otherwise 81 fields in CellIndex order,
// separated by ",", each the cell's marked digits in rising order ("" for none):
// ",,125,,,..." (80 commas). A full board of nine marks each is 809 characters.
QString EncodeMarks(const MarkArray& marks);
// The marks of a text EncodeMarks could have written; nothing for any other (a damaged value).
std::optional<MarkArray> DecodeMarks(const QString& text);

// The digits of a set in rising order, each once, as plain digits: "125".
QString MarkDigits(MarkSet marks);

} // namespace kalvo
