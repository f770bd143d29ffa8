// Boards shared by the engine tests.
#pragma once

#include "app/gamestate.h"
#include "engine/check.h"

#include <QString>

#include <ostream>

namespace kalvo {
// Every test file that compares verdicts prints them alike.
inline void PrintTo(Verdict v, std::ostream* os) {
    *os << (v == Verdict::Right ? "Right" : v == Verdict::Wrong ? "Wrong" : "Unfinished");
}
} // namespace kalvo

namespace kalvo::test {

// The first template of the shipped library, a complete valid grid in CellIndex order.
inline const QString Template1 =
    QStringLiteral("589671234714253689362849751846395127125467893973128465637512948298734516451986372");

inline CellArray BoardOf(const QString& digits) {
    CellArray board;
    for (int i = 0; i < 81 && i < digits.size(); ++i)
        board[static_cast<std::size_t>(i)] = QString(digits[i]);
    return board;
}

// Row `row` of a board, left to right, or column `col`, top to bottom, as one text.
inline QString RowOf(const CellArray& board, int row) {
    QString s;
    for (int col = 0; col < 9; ++col)
        s += board[static_cast<std::size_t>(CellIndex(col, row))];
    return s;
}
inline QString ColumnOf(const CellArray& board, int col) {
    QString s;
    for (int row = 0; row < 9; ++row)
        s += board[static_cast<std::size_t>(CellIndex(col, row))];
    return s;
}

} // namespace kalvo::test
