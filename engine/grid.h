// The board type the solver and the step finder share: for each digit, the set of cells where it is
// placed or may still go, as 81-bit sets. Placing a digit is a few masks, and both the cells with one
// candidate and the digits with one place in a house fall out of bit operations, so the counting
// search propagates singles before every guess without allocating anything.
#pragma once

#include "engine/solver.h"

#include <array>
#include <bit>
#include <cstdint>

namespace kalvo::solver::detail {

// A set of cells: bit k of lo for cells 0 to 63, bit k - 64 of hi for cells 64 to 80.
struct Cells {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;

    static constexpr std::uint64_t HighMask = (std::uint64_t{1} << 17) - 1;

    static constexpr Cells Of(int cell) {
        return cell < 64 ? Cells{std::uint64_t{1} << cell, 0} : Cells{0, std::uint64_t{1} << (cell - 64)};
    }
    static constexpr Cells All() { return Cells{~std::uint64_t{0}, HighMask}; }

    constexpr bool Empty() const { return (lo | hi) == 0; }
    constexpr bool Has(int cell) const {
        return cell < 64 ? ((lo >> cell) & 1) != 0 : ((hi >> (cell - 64)) & 1) != 0;
    }
    // Exactly one cell.
    constexpr bool Single() const {
        return lo != 0 ? hi == 0 && (lo & (lo - 1)) == 0 : hi != 0 && (hi & (hi - 1)) == 0;
    }
    constexpr int Count() const { return std::popcount(lo) + std::popcount(hi); }
    // The lowest cell; the set must not be empty.
    constexpr int First() const { return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(hi); }
    // Removes the lowest cell and gives it.
    constexpr int PopFirst() {
        if (lo != 0) {
            const int c = std::countr_zero(lo);
            lo &= lo - 1;
            return c;
        }
        const int c = 64 + std::countr_zero(hi);
        hi &= hi - 1;
        return c;
    }

    friend constexpr Cells operator&(Cells a, Cells b) { return {a.lo & b.lo, a.hi & b.hi}; }
    friend constexpr Cells operator|(Cells a, Cells b) { return {a.lo | b.lo, a.hi | b.hi}; }
    friend constexpr Cells operator~(Cells a) { return {~a.lo, ~a.hi & HighMask}; }
    constexpr Cells& operator&=(Cells b) { return *this = *this & b; }
    constexpr Cells& operator|=(Cells b) { return *this = *this | b; }
    friend constexpr bool operator==(Cells, Cells) = default;
};

constexpr int RowOf(int cell) {
    return cell % 9;
}
constexpr int ColumnOf(int cell) {
    return cell / 9;
}
constexpr int BoxOf(int cell) {
    return (RowOf(cell) / 3) * 3 + ColumnOf(cell) / 3;
}

// The 27 houses: 0-8 the rows, 9-17 the columns, 18-26 the boxes.
constexpr int RowHouse(int row) {
    return row;
}
constexpr int ColumnHouse(int col) {
    return 9 + col;
}
constexpr int BoxHouse(int box) {
    return 18 + box;
}
constexpr std::uint32_t AllHouses = (std::uint32_t{1} << 27) - 1;

struct Tables {
    std::array<Cells, 27> house{};
    std::array<Cells, 81> peers{};                // the 20 cells that share a house with the cell
    std::array<std::uint32_t, 81> housesOf{};     // the cell's three houses as bits
    std::array<std::array<int, 9>, 27> cellsOf{}; // each house's cells in increasing order
};

constexpr Tables MakeTables() {
    Tables t;
    for (int cell = 0; cell < 81; ++cell) {
        const int houses[3] = {RowHouse(RowOf(cell)), ColumnHouse(ColumnOf(cell)), BoxHouse(BoxOf(cell))};
        for (int h : houses) {
            t.house[h] |= Cells::Of(cell);
            t.housesOf[cell] |= std::uint32_t{1} << h;
        }
    }
    for (int h = 0; h < 27; ++h) {
        Cells s = t.house[h];
        for (int i = 0; i < 9; ++i)
            t.cellsOf[h][i] = s.PopFirst();
    }
    for (int cell = 0; cell < 81; ++cell) {
        Cells p;
        for (int h = 0; h < 27; ++h)
            if ((t.housesOf[cell] >> h) & 1)
                p |= t.house[h];
        t.peers[cell] = p & ~Cells::Of(cell);
    }
    return t;
}

inline constexpr Tables Table = MakeTables();

// A board under solving. Digits are 0 to 8 here (digit d + 1 on the board).
struct Grid {
    std::array<Cells, 9> possible{};         // cells holding the digit or where it may still go
    Cells open;                              // cells without a digit
    std::array<std::uint32_t, 9> placedIn{}; // the houses that already hold the digit
    // Digits whose cells changed since the search last looked for hidden singles, and for locked
    // candidates: only those can show a new one.
    unsigned freshForSingles = 0x1FF;
    unsigned freshForLocked = 0x1FF;

    // Fills the grid from a board; false when a value is above 9 or a digit repeats in a house.
    bool Load(const Digits& board) {
        possible.fill(Cells::All());
        open = Cells::All();
        placedIn.fill(0);
        freshForSingles = freshForLocked = 0x1FF;
        for (int cell = 0; cell < 81; ++cell) {
            const int v = board[static_cast<std::size_t>(cell)];
            if (v == 0)
                continue;
            if (v > 9 || !possible[v - 1].Has(cell))
                return false;
            Place(cell, v - 1);
        }
        return true;
    }

    // Puts digit d in the open cell, where it must be possible.
    void Place(int cell, int d) {
        const Cells bit = Cells::Of(cell);
        const Cells notBit = ~bit;
        unsigned touched = 1u << d;
        for (int e = 0; e < 9; ++e) {
            touched |= unsigned{possible[e].Has(cell)} << e;
            possible[e] &= notBit;
        }
        possible[d] = (possible[d] & ~Table.peers[cell]) | bit;
        open &= notBit;
        placedIn[d] |= Table.housesOf[cell];
        freshForSingles |= touched;
        freshForLocked |= touched;
    }

    // Removes digit d from the cells.
    void Eliminate(Cells cells, int d) {
        possible[d] &= ~cells;
        freshForSingles |= 1u << d;
        freshForLocked |= 1u << d;
    }

    // The candidates of an open cell, bit d for digit d + 1.
    DigitSet CandidatesAt(int cell) const {
        unsigned set = 0;
        for (int d = 0; d < 9; ++d)
            set |= unsigned{possible[d].Has(cell)} << d;
        return static_cast<DigitSet>(set);
    }

    // The digit in a cell, 1 to 9, or 0 when the cell is open.
    int DigitAt(int cell) const {
        if (open.Has(cell))
            return 0;
        for (int d = 0; d < 9; ++d)
            if (possible[d].Has(cell))
                return d + 1;
        return 0;
    }

    Digits ToDigits() const {
        Digits board{};
        for (int cell = 0; cell < 81; ++cell)
            board[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(DigitAt(cell));
        return board;
    }
};

} // namespace kalvo::solver::detail
