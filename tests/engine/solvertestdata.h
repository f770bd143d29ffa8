// Boards for the solver, step finder and puzzle-text tests: the shipped templates, the sample of
// 17-given puzzles, and boards written row by row as a player reads them.
#pragma once

#include "engine/solver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::test {

// A board from 81 characters row by row ('1'-'9' a digit, anything else an empty cell), into the
// column-first CellIndex order of the game.
inline solver::Digits FromRows(std::string_view rows) {
    if (rows.size() != 81)
        throw std::invalid_argument("a board is 81 characters");
    solver::Digits board{};
    for (int p = 0; p < 81; ++p) {
        const char c = rows[static_cast<std::size_t>(p)];
        board[static_cast<std::size_t>((p % 9) * 9 + p / 9)] =
            static_cast<std::uint8_t>(c >= '1' && c <= '9' ? c - '0' : 0);
    }
    return board;
}

// A board whose 81 digits are already in CellIndex order, as the template library holds them.
inline solver::Digits FromCellOrder(std::string_view digits) {
    solver::Digits board{};
    for (int i = 0; i < 81 && i < static_cast<int>(digits.size()); ++i) {
        const char c = digits[static_cast<std::size_t>(i)];
        board[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c >= '1' && c <= '9' ? c - '0' : 0);
    }
    return board;
}

inline std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The 95 templates of the shipped library, in the library's order.
inline std::vector<solver::Digits> Templates() {
    std::vector<solver::Digits> boards;
    for (const std::string& line : LinesOf(KALVO_SOURCE_DIR "/resources/zuvo.ini")) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || line.compare(0, eq, std::to_string(boards.size() + 1)) != 0)
            continue;
        boards.push_back(FromCellOrder(std::string_view(line).substr(eq + 1)));
    }
    return boards;
}

// The sample of published puzzles with 17 givens, each with one solution.
inline std::vector<solver::Digits> SeventeenGivens() {
    std::vector<solver::Digits> boards;
    for (const std::string& line : LinesOf(KALVO_SOURCE_DIR "/tests/engine/data/17clue-sample.txt"))
        boards.push_back(FromRows(std::string_view(line).substr(0, 81)));
    return boards;
}

inline int Filled(const solver::Digits& board) {
    int n = 0;
    for (auto v : board)
        n += v != 0;
    return n;
}

// Every digit of part stands in whole at the same cell.
inline bool Extends(const solver::Digits& whole, const solver::Digits& part) {
    for (std::size_t i = 0; i < 81; ++i)
        if (part[i] != 0 && whole[i] != part[i])
            return false;
    return true;
}

inline int At(int row, int col) {
    return col * 9 + row;
}

// Four cells of a complete grid on two rows of one band and two columns, holding a b / b a: with
// them emptied the grid has exactly two solutions, the grid and the grid with a and b swapped there.
inline std::vector<int> FindSwappableRectangle(const solver::Digits& grid) {
    for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < (r1 / 3) * 3 + 3; ++r2)
            for (int c1 = 0; c1 < 9; ++c1)
                for (int c2 = (c1 / 3) * 3 + 3; c2 < 9; ++c2)
                    if (grid[At(r1, c1)] == grid[At(r2, c2)] && grid[At(r1, c2)] == grid[At(r2, c1)])
                        return {At(r1, c1), At(r1, c2), At(r2, c1), At(r2, c2)};
    return {};
}

struct TwoSolutions {
    solver::Digits givens;
    std::vector<int> rectangle;
};

// The first template with a swappable rectangle, the rectangle emptied.
inline TwoSolutions GridWithTwoSolutions() {
    for (const solver::Digits& t : Templates()) {
        const auto cells = FindSwappableRectangle(t);
        if (cells.empty())
            continue;
        solver::Digits givens = t;
        for (int c : cells)
            givens[static_cast<std::size_t>(c)] = 0;
        return {givens, cells};
    }
    ADD_FAILURE() << "no template holds a swappable rectangle";
    return {};
}

} // namespace kalvo::test
