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

solver::Digits DigitsOf(const CellArray& cells) {
    solver::Digits digits{};
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = IsCellDigit(cells[i]) ? static_cast<std::uint8_t>(cells[i][0].unicode() - u'0') : 0;
    return digits;
}

HintDecision DecideHint(bool gameActive, int col, int row, const CellArray& board, const CellArray& given,
                        const CellArray& solution) {
    using Kind = HintDecision::Kind;
    if (!gameActive || col < 0 || col > 8 || row < 0 || row > 8)
        return {};
    const auto at = static_cast<std::size_t>(CellIndex(col, row));
    if (!given[at].isEmpty())
        return {};

    const bool hasGivens =
        std::any_of(given.begin(), given.end(), [](const QString& v) { return !v.isEmpty(); });
    bool agrees = hasGivens && std::all_of(solution.begin(), solution.end(), IsCellDigit);
    for (std::size_t i = 0; agrees && i < board.size(); ++i)
        agrees = board[i].isEmpty() || board[i] == solution[i];
    if (agrees)
        return {Kind::Write, solution[at]};

    solver::Digits digits = DigitsOf(board);
    auto solved = solver::Solve(digits);
    if (!solved && digits[at] != 0) {
        digits[at] = 0;
        solved = solver::Solve(digits);
    }
    if (!solved)
        return {Kind::NoSolution, QString()};
    return {Kind::Write, QString::number((*solved)[at])};
}

} // namespace kalvo
