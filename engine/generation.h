// Puzzle generation without widgets: the template check, the four symmetries that turn a template
// into a solution, and the blanking of cells by level.
#pragma once

#include "app/gamestate.h"
#include "engine/random.h"

#include <QString>

namespace kalvo {

// The six levels, easiest first, as the level box lists them.
enum class Level { Preschool, Primary, Secondary, University, Doctor, Postdoc };

// A level empties base + r cells, r uniform from 0 to span - 1.
struct LevelRange {
    int base;
    int span;
};

constexpr LevelRange RangeOf(Level level) {
    switch (level) {
    case Level::Preschool:
        return {33, 4};
    case Level::Primary:
        return {38, 5};
    case Level::Secondary:
        return {45, 3};
    case Level::University:
        return {48, 5};
    case Level::Doctor:
        return {55, 3};
    case Level::Postdoc:
        return {58, 5};
    }
    return {38, 5};
}

// A cell value that holds a digit: exactly one character "1" to "9".
bool IsCellDigit(const QString& value);

// True when the text is a usable template: its first 81 characters are each a digit "1" to "9"; what
// follows them is never read. Whether the digits form a valid grid is the library's promise and is
// not tested here.
bool IsTemplateText(const QString& text);

// Where character p of a template lands under symmetry s (0 main-diagonal reflection, 1 identity,
// 2 anti-diagonal reflection, 3 half turn).
constexpr int TransformedIndex(int symmetry, int p) {
    const int transposed = 9 * (p % 9) + p / 9;
    switch (symmetry) {
    case 0:
        return transposed;
    case 2:
        return 80 - transposed;
    case 3:
        return 80 - p;
    default:
        return p;
    }
}

// Fills solution and given with the template turned by the symmetry. Consumes the first 81
// characters and never reads past the text: cells that a short text does not reach become empty.
void TransformTemplate(const QString& text, int symmetry, CellArray& solution, CellArray& given);

// Draws n from the level's range and empties n distinct non-empty cells of given, drawing column and
// then row until n are gone. Gives the number emptied: n, or every digit when fewer cells hold one.
int BlankCells(CellArray& given, LevelRange range, RandomEngine& engine);

} // namespace kalvo
