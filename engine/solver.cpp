#include "engine/solver.h"

#include "engine/grid.h"

#include <algorithm>

namespace kalvo::solver {

namespace {

using detail::Cells;
using detail::Grid;
using detail::Table;

// Within a box, a digit confined to one row or column is taken out of the rest of that line; within
// a line, a digit confined to one box is taken out of the rest of that box. True when a candidate went.
bool LockedCandidates(Grid& g) {
    bool removed = false;
    unsigned digits = g.freshForLocked;
    g.freshForLocked = 0;
    while (digits != 0) {
        const int d = std::countr_zero(digits);
        digits &= digits - 1;
        Cells p = g.possible[d] & g.open;
        for (int b = 0; b < 9; ++b) {
            const Cells boxCells = Table.house[detail::BoxHouse(b)];
            const Cells inBox = p & boxCells;
            if (inBox.Empty())
                continue;
            for (int k = 0; k < 6; ++k) {
                const int line =
                    k < 3 ? detail::RowHouse((b / 3) * 3 + k) : detail::ColumnHouse((b % 3) * 3 + k - 3);
                const Cells lineCells = Table.house[line];
                const Cells both = inBox & lineCells;
                if (both.Empty())
                    continue;
                const Cells inLine = p & lineCells;
                if (inBox == both && !(inLine == both)) {
                    g.Eliminate(lineCells & ~boxCells, d);
                    p = g.possible[d] & g.open;
                    removed = true;
                    break;
                }
                if (inLine == both && !(inBox == both)) {
                    g.Eliminate(boxCells & ~lineCells, d);
                    p = g.possible[d] & g.open;
                    removed = true;
                    break;
                }
            }
        }
    }
    return removed;
}

// Places every naked and hidden single, and takes out locked candidates when no single is left,
// until neither finds anything. False when a cell has no candidate or a digit has no place in a
// house that lacks it: the grid has no solution. Only digits whose cells changed since the last look
// are looked at again.
bool Propagate(Grid& g) {
    for (;;) {
        if (g.open.Empty())
            return true;
        // Open cells seen with at least one and at least two candidates.
        Cells one, two;
        for (const Cells& p : g.possible) {
            const Cells q = p & g.open;
            two |= one & q;
            one |= q;
        }
        if (!(g.open & ~one).Empty())
            return false;
        Cells singles = one & ~two;
        if (!singles.Empty()) {
            do {
                const int cell = singles.PopFirst();
                // An earlier single of this round may have taken the cell's last candidate.
                int d = 0;
                while (d < 9 && !g.possible[d].Has(cell))
                    ++d;
                if (d == 9)
                    return false;
                g.Place(cell, d);
            } while (!singles.Empty());
            continue;
        }
        bool placed = false;
        unsigned digits = g.freshForSingles;
        g.freshForSingles = 0;
        while (digits != 0) {
            const int d = std::countr_zero(digits);
            digits &= digits - 1;
            std::uint32_t houses = ~g.placedIn[d] & detail::AllHouses;
            while (houses != 0) {
                const int h = std::countr_zero(houses);
                houses &= houses - 1;
                const Cells where = g.possible[d] & Table.house[h];
                if (where.Empty())
                    return false;
                // The house may have received the digit earlier in this round.
                if (where.Single() && !(where & g.open).Empty()) {
                    g.Place(where.First(), d);
                    placed = true;
                }
            }
        }
        if (placed)
            continue;
        if (!LockedCandidates(g))
            return true;
    }
}

// Whether each of the items gives a different one of its options: Kuhn's augmenting paths over at
// most nine items and nine options, as bits.
bool EachGetsItsOwn(const std::array<unsigned, 9>& options, unsigned items) {
    std::array<int, 9> holder; // the item each option went to, or -1
    holder.fill(-1);
    unsigned tried = 0;
    auto give = [&](auto&& self, int item) -> bool {
        unsigned left = options[static_cast<std::size_t>(item)] & ~tried;
        while (left != 0) {
            const int o = std::countr_zero(left);
            left &= left - 1;
            tried |= 1u << o;
            const int other = holder[static_cast<std::size_t>(o)];
            if (other < 0 || self(self, other)) {
                holder[static_cast<std::size_t>(o)] = item;
                return true;
            }
        }
        return false;
    };
    while (items != 0) {
        const int item = std::countr_zero(items);
        items &= items - 1;
        tried = 0;
        if (!give(give, item))
            return false;
    }
    return true;
}

// Whether each house can still take each missing digit in a cell of its own. Singles and locked
// candidates miss a house where, say, three digits are left with two cells between them; on a sparse
// board without a solution the search would otherwise fill the rest of the board in every way before
// it met that house.
bool CanStillBeFilled(const Grid& g) {
    std::array<unsigned, 81> candidates{};
    for (int d = 0; d < 9; ++d) {
        Cells s = g.possible[d] & g.open;
        while (!s.Empty())
            candidates[static_cast<std::size_t>(s.PopFirst())] |= 1u << d;
    }
    for (int h = 0; h < 27; ++h) {
        std::array<unsigned, 9> digitsByPosition{};
        unsigned open = 0;
        for (int i = 0; i < 9; ++i) {
            const int cell = Table.cellsOf[h][static_cast<std::size_t>(i)];
            digitsByPosition[static_cast<std::size_t>(i)] = candidates[static_cast<std::size_t>(cell)];
            open |= unsigned{g.open.Has(cell)} << i;
        }
        if (!EachGetsItsOwn(digitsByPosition, open))
            return false;
    }
    return true;
}

// The open cell with the fewest candidates. After propagation every open cell has two or more, and
// most often some have exactly two.
int GuessCell(const Grid& g) {
    Cells one, two, three;
    for (const Cells& p : g.possible) {
        const Cells q = p & g.open;
        three |= two & q;
        two |= one & q;
        one |= q;
    }
    // Among cells with two candidates, the one that sees the most open cells: either digit there
    // takes the most candidates away, so the guess propagates furthest.
    Cells pairs = two & ~three;
    if (!pairs.Empty()) {
        int best = -1, seen = -1;
        while (!pairs.Empty()) {
            const int cell = pairs.PopFirst();
            const int n = (Table.peers[cell] & g.open).Count();
            if (n > seen) {
                seen = n;
                best = cell;
            }
        }
        return best;
    }
    int best = -1, fewest = 10;
    Cells s = g.open;
    while (!s.Empty()) {
        const int cell = s.PopFirst();
        const int n = std::popcount(static_cast<unsigned>(g.CandidatesAt(cell)));
        if (n < fewest) {
            fewest = n;
            best = cell;
        }
    }
    return best;
}

constexpr int CheckFillableAfter = 64;

struct Search {
    int limit = 1;
    int found = 0;
    Digits* first = nullptr; // receives the first solution found
    int guesses = 0;
};

// Depth-first over the guess cell's candidates in increasing order, so the first solution found is
// the same on every run. The grid is taken by value: each guess works on its own copy.
void Explore(Grid g, Search& s) {
    if (!Propagate(g))
        return;
    if (g.open.Empty()) {
        if (s.found++ == 0 && s.first != nullptr)
            *s.first = g.ToDigits();
        return;
    }
    // Most puzzles need no guess or a handful (the published 17-clue ones under one on average), and
    // the check costs more than a guess; past a few dozen, the search may be in a sparse board without
    // a solution, where the check cuts whole branches.
    if (++s.guesses > CheckFillableAfter && !CanStillBeFilled(g))
        return;
    const int cell = GuessCell(g);
    unsigned candidates = g.CandidatesAt(cell);
    while (candidates != 0) {
        const int d = std::countr_zero(candidates);
        candidates &= candidates - 1;
        if (candidates == 0) {
            // The last candidate needs no copy of its own.
            g.Place(cell, d);
            Explore(g, s);
            return;
        }
        Grid next = g;
        next.Place(cell, d);
        Explore(next, s);
        if (s.found >= s.limit)
            return;
    }
}

int Count(const Digits& board, int limit, Digits* first, int* guesses = nullptr) {
    Grid g;
    if (!g.Load(board))
        return 0;
    Search s{std::max(limit, 1), 0, first};
    Explore(g, s);
    if (guesses != nullptr)
        *guesses = s.guesses;
    return std::min(s.found, s.limit);
}

} // namespace

int CountSolutions(const Digits& board, int limit) {
    return Count(board, limit, nullptr);
}

int GuessesToCount(const Digits& board, int limit) {
    int guesses = 0;
    Count(board, limit, nullptr, &guesses);
    return guesses;
}

SolutionCount CountUpToTwo(const Digits& board) {
    switch (Count(board, 2, nullptr)) {
    case 0:
        return SolutionCount::None;
    case 1:
        return SolutionCount::One;
    default:
        return SolutionCount::Several;
    }
}

std::optional<Digits> Solve(const Digits& board) {
    Digits solution{};
    if (Count(board, 1, &solution) == 0)
        return std::nullopt;
    return solution;
}

DigitSet Candidates(const Digits& board, int cellIndex) {
    if (cellIndex < 0 || cellIndex >= 81 || board[static_cast<std::size_t>(cellIndex)] != 0)
        return 0;
    unsigned seen = 0;
    Cells peers = Table.peers[cellIndex];
    while (!peers.Empty()) {
        const int v = board[static_cast<std::size_t>(peers.PopFirst())];
        if (v >= 1 && v <= 9)
            seen |= 1u << (v - 1);
    }
    return static_cast<DigitSet>(~seen & 0x1FFu);
}

bool KeepsTheRules(const Digits& board) {
    Grid g;
    return g.Load(board);
}

std::vector<int> DigitsInNoSolution(const Digits& givens, const Digits& board) {
    std::vector<int> cells;
    Digits first{};
    const int count = Count(givens, 2, &first);
    if (count == 0)
        return cells;
    // Solutions met so far: a digit that one of them holds belongs to a solution, no search needed.
    std::vector<Digits> known{first};
    for (int i = 0; i < 81; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int v = board[at];
        if (givens[at] != 0 || v < 1 || v > 9)
            continue;
        if (std::any_of(known.begin(), known.end(), [&](const Digits& s) { return s[at] == v; }))
            continue;
        if (count == 1) {
            cells.push_back(i); // the one solution holds another digit here
            continue;
        }
        Digits with = givens;
        with[at] = static_cast<std::uint8_t>(v);
        Digits solution{};
        if (Count(with, 1, &solution) == 0)
            cells.push_back(i);
        else
            known.push_back(solution);
    }
    return cells;
}

} // namespace kalvo::solver
