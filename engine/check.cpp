#include "engine/check.h"

#include "engine/generation.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {

Verdict CheckAnswer(const CellArray& board) {
    if (std::any_of(board.begin(), board.end(), [](const QString& v) { return v.isEmpty(); }))
        return Verdict::Unfinished;

    // One bit per digit for each column, row and box; a digit seen twice in a unit makes it wrong.
    std::uint16_t cols[9] = {}, rows[9] = {}, boxes[9] = {};
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            const QString& value = board[static_cast<std::size_t>(CellIndex(col, row))];
            if (!IsCellDigit(value))
                return Verdict::Wrong;
            const auto bit = static_cast<std::uint16_t>(1u << (value[0].unicode() - u'0'));
            const int box = (col / 3) * 3 + row / 3;
            if ((cols[col] | rows[row] | boxes[box]) & bit)
                return Verdict::Wrong;
            cols[col] |= bit;
            rows[row] |= bit;
            boxes[box] |= bit;
        }
    }
    return Verdict::Right;
}

std::optional<int> HintTarget(bool gameActive, int col, int row, const CellArray& given,
                              const CellArray& solution) {
    if (!gameActive || col < 0 || col > 8 || row < 0 || row > 8)
        return std::nullopt;
    const int i = CellIndex(col, row);
    const auto at = static_cast<std::size_t>(i);
    if (!given[at].isEmpty() || !IsCellDigit(solution[at]))
        return std::nullopt;
    return i;
}

} // namespace kalvo
