// Boards for the tests of the solver's commands: puzzles cut from the first template with one or
// several solutions, and small boards built cell by cell.
#pragma once

#include "app/gamestate.h"
#include "enginetestdata.h"

#include <QString>

#include <initializer_list>

namespace kalvo::test {

struct Placed {
    int row; // 0-based
    int col;
    int digit; // 0 empties the cell
};

inline CellArray With(CellArray board, std::initializer_list<Placed> cells) {
    for (const Placed& p : cells)
        board[static_cast<std::size_t>(CellIndex(p.col, p.row))] =
            p.digit ? QString::number(p.digit) : QString();
    return board;
}

inline CellArray Solved1() {
    return BoardOf(Template1);
}

// In the first template, rows 1 and 5 (0-based 0 and 4) hold 5 7 in columns 1 and 2 and 7 5 below:
// a rectangle over two boxes. With its four cells empty the puzzle has two solutions, the template
// and the template with the rectangle's digits swapped.
inline CellArray RectangleSwapped() {
    return With(Solved1(), {{0, 0, 7}, {0, 1, 5}, {4, 0, 5}, {4, 1, 7}});
}
inline CellArray TwoSolutionPuzzle() {
    return With(Solved1(), {{0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {4, 1, 0}, {8, 8, 0}});
}

// A puzzle with one solution, the template: three cells empty, none of them on a rectangle.
inline CellArray OneSolutionPuzzle() {
    return With(Solved1(), {{8, 8, 0}, {3, 3, 0}, {6, 4, 0}});
}

// A board that keeps the rules but has no solution: the top row wants a 9 in its last cell, whose
// column already holds one.
inline CellArray NoSolutionBoard() {
    return With(
        CellArray{},
        {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 6}, {0, 6, 7}, {0, 7, 8}, {5, 8, 9}});
}

// A board from the common one-line text: row by row, a digit or '.' for each cell.
inline CellArray FromRows(const char* rows) {
    CellArray board;
    for (int p = 0; p < 81 && rows[p] != '\0'; ++p)
        if (rows[p] >= '1' && rows[p] <= '9')
            board[static_cast<std::size_t>(CellIndex(p % 9, p / 9))] = QString(QLatin1Char(rows[p]));
    return board;
}

// Boards met on the way through puzzles with 17 givens, each where the next step needs one
// elimination of one technique.
inline const char* const LockedCandidatesBoard =
    "3..845.26.82.63....64.72.831234978656.5238...8.75163.24367219582.835.6...5.68.23.";
inline const char* const NakedPairBoard =
    "4589762131..8325492931..6..5..2.38..8..4..3..3..6......8.5..43.93.7..16..1.3.....";
inline const char* const NakedTripleBoard =
    "2...8..31.14.23....83......1.23.....4....82..6.82.....5218397463..51....8..6.....";
inline const char* const HiddenPairBoard =
    "....2953..3.....7.4........6.......3...5...4.....1....2.3...1...5.7..3.....3....8";
inline const char* const HiddenTripleBoard =
    "...3.5...7.....8.....1.7...2.....51.4...7.........3.9..9.2.........6.4...1.......";
inline const char* const XYWingBoard =
    ".29.436.1.3....489..4.9.3.2963.2.715...369248248...936791536824452987163386.1.597";
inline const char* const XWingBoard =
    "23.7.1.9819.8.....87....51..613..8...43918....285..1..38.1...57.17.85....5.....81";

} // namespace kalvo::test
