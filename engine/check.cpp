/*
 * Judges a full board, explains why an unfinished one cannot be completed, and picks the digit a
 * hint writes. Cell texts become solver digits through DigitsOf, with 0 for an empty cell, and
 * questions of solvability go to the solver. Nothing here changes the caller's board: trials run
 * on local copies.
 */
#include "engine/check.h"

#include "engine/generation.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {

Verdict CheckAnswer(const CellArray& board) {
    // Emptiness is tested first, so a board with both a gap and a repeated digit is unfinished,
    // not wrong.
    if (std::any_of(board.begin(), board.end(), [](const QString& v) { return v.isEmpty(); }))
        return Verdict::Unfinished;

    // One bit per digit for each column, row and box; a digit seen twice in a unit makes it wrong.
    std::uint16_t cols[9] = {}, rows[9] = {}, boxes[9] = {};
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            const QString& value = board[static_cast<std::size_t>(CellIndex(col, row))];
            if (!IsCellDigit(value))
                return Verdict::Wrong;
            // The digit test above guarantees a single character from 1 to 9, so the shift stays
            // within bits 1 to 9.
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

std::optional<Clash> FirstClash(const solver::Digits& board) {
    using Kind = solver::House::Kind;
    const auto houseOf = [](Kind kind, int cell) {
        const int row = cell % 9, col = cell / 9;
        return kind == Kind::Row ? row : kind == Kind::Column ? col : (row / 3) * 3 + col / 3;
    };
    for (int p = 0; p < 81; ++p) {
        // p counts row by row while cells are stored column by column: p = 13 is row 1, column 4,
        // so cell 37.
        const int cell = (p % 9) * 9 + p / 9;
        const int digit = board[static_cast<std::size_t>(cell)];
        if (digit == 0)
            continue;
        // The house kind is the outer loop, so a shared row wins over a shared column even when
        // the column's match comes earlier.
        for (Kind kind : {Kind::Row, Kind::Column, Kind::Box})
            for (int q = 0; q < p; ++q) {
                const int earlier = (q % 9) * 9 + q / 9;
                if (board[static_cast<std::size_t>(earlier)] == digit &&
                    houseOf(kind, earlier) == houseOf(kind, cell))
                    return Clash{{kind, houseOf(kind, cell)}, earlier, cell};
            }
    }
    return std::nullopt;
}

CheckSoFarResult CheckSoFar(const solver::Digits& givens, const solver::Digits& board) {
    CheckSoFarResult result;
    result.givensSolvable = solver::CountSolutions(givens, 1) > 0;
    result.boardSolvable = solver::CountSolutions(board, 1) > 0;
    // Without a solution of the givens there is nothing to measure the player's digits against, so
    // the remaining fields keep their defaults.
    if (!result.givensSolvable)
        return result;
    result.wrongCells = solver::DigitsInNoSolution(givens, board);
    if (result.boardSolvable || !result.wrongCells.empty())
        return result;
    result.clash = FirstClash(board);
    if (result.clash)
        return result;
    // The player's digits added to the givens one by one, row by row, until the board has none.
    solver::Digits soFar = givens;
    for (int p = 0; p < 81; ++p) {
        const auto cell = static_cast<std::size_t>((p % 9) * 9 + p / 9);
        if (givens[cell] != 0 || board[cell] == 0)
            continue;
        soFar[cell] = board[cell];
        // The givens alone have a solution here, so the first failure is caused by the digit just
        // added together with those before it.
        if (solver::CountSolutions(soFar, 1) == 0) {
            result.breaking = static_cast<int>(cell);
            break;
        }
    }
    return result;
}

HintDecision DecideHint(bool gameActive, int col, int row, const CellArray& board, const CellArray& given,
                        const CellArray& solution) {
    using Kind = HintDecision::Kind;
    // The range test must precede CellIndex, whose result indexes the arrays below.
    if (!gameActive || col < 0 || col > 8 || row < 0 || row > 8)
        return {};
    const auto at = static_cast<std::size_t>(CellIndex(col, row));
    if (!given[at].isEmpty())
        return {};

    const bool hasGivens =
        std::any_of(given.begin(), given.end(), [](const QString& v) { return !v.isEmpty(); });
    // One empty or invalid solution cell rules the stored solution out.
    bool agrees = hasGivens && std::all_of(solution.begin(), solution.end(), IsCellDigit);
    for (std::size_t i = 0; agrees && i < board.size(); ++i)
        agrees = board[i].isEmpty() || board[i] == solution[i];
    if (agrees)
        return {Kind::Write, solution[at]};

    solver::Digits digits = DigitsOf(board);
    auto solved = solver::Solve(digits);
    // The retry needs a digit to remove; for an empty cell it would only solve the same board
    // again. If the cell holds 5 and the board fails with it, the second attempt may give another
    // digit there.
    if (!solved && digits[at] != 0) {
        digits[at] = 0;
        solved = solver::Solve(digits);
    }
    if (!solved)
        return {Kind::NoSolution, QString()};
    return {Kind::Write, QString::number((*solved)[at])};
}

} // namespace kalvo
