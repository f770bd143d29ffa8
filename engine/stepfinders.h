// What the step finder's families of techniques share: a pattern as found on the grid of candidates,
// and the calls each family answers (find its patterns, check one again on a grid, and say which
// candidates must be gone for it to stand). Inside the engine only; the public value is the Step.
#pragma once

#include "engine/grid.h"
#include "engine/steps.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalvo::solver::detail {

inline House HouseOf(int h) {
    if (h < 9)
        return {House::Kind::Row, h};
    if (h < 18)
        return {House::Kind::Column, h - 9};
    return {House::Kind::Box, h - 18};
}

// Where digit d (0 to 8) may still go.
inline Cells Places(const Grid& g, int d) {
    return g.possible[d] & g.open;
}

inline DigitSet CandidatesOf(const Grid& g, int cell) {
    return g.open.Has(cell) ? g.CandidatesAt(cell) : 0;
}

inline int Size(unsigned set) {
    return std::popcount(set);
}

// The order a player's eye runs: cells row by row, houses box first (where a digit is most often
// seen to have one place), then rows, then columns.
inline constexpr std::array<int, 81> ReadingOrder = [] {
    std::array<int, 81> order{};
    for (int p = 0; p < 81; ++p)
        order[static_cast<std::size_t>(p)] = (p % 9) * 9 + p / 9;
    return order;
}();
inline constexpr std::array<int, 27> HouseOrder = [] {
    std::array<int, 27> order{};
    for (int i = 0; i < 27; ++i)
        order[static_cast<std::size_t>(i)] = i < 9 ? BoxHouse(i) : i - 9;
    return order;
}();

// The house two cells share, the box first; -1 when they share none.
inline int SharedHouse(int a, int b) {
    const std::uint32_t both = Table.housesOf[a] & Table.housesOf[b];
    if (both == 0)
        return -1;
    return (both >> 18) != 0 ? 18 + std::countr_zero(both >> 18) : std::countr_zero(both);
}

inline bool Sees(int a, int b) {
    return Table.peers[a].Has(b);
}

// One candidate of a chain and the link that leads to it from the one before: within a house (the
// house, 0 to 26) or within the cell (-1). The first candidate has no link.
struct ChainNode {
    std::int8_t cell = 0;
    std::int8_t digit = 0; // 0 to 8
    std::int8_t house = -1;
};
inline constexpr int MaxChain = 40;

// A pattern: its houses (numbered as in the grid), cells and digits, and what it removes: the cells
// that lose a candidate, and the candidates they lose between them (each digit of removed goes from
// each cell of removedFrom that has it).
struct Pattern {
    Technique technique = Technique::LockedCandidates;
    std::array<int, 8> houses{};
    int houseCount = 0;
    Cells cells;
    unsigned digits = 0;
    Cells removedFrom;
    unsigned removed = 0;
    // A wing's pivot and pincers; a unique rectangle's corners, the two with only its two digits
    // first (kind says which type it is).
    std::array<int, 4> wing{};
    int kind = 0;
    // Simple colouring: the cells of the other colour (cells holds the first).
    Cells other;
    // A chain: the candidates in order, the first assumed false, then true and false in turn; the
    // last is true. Links into odd places are strong (two candidates of which one is true), into
    // even places weak (two of which at most one is true).
    std::array<ChainNode, MaxChain> chain{};
    int chainLength = 0;
};

Pattern Make(Technique t, std::initializer_list<int> houses);

inline void PushNode(Pattern& p, int cell, int d, int house) {
    p.chain[static_cast<std::size_t>(p.chainLength++)] = {
        static_cast<std::int8_t>(cell), static_cast<std::int8_t>(d), static_cast<std::int8_t>(house)};
}

// Gives the patterns found on the grid; with first set, stops at the first.
struct Finds {
    std::vector<Pattern>& list;
    bool first = false;
    bool Done() const { return first && !list.empty(); }
};

// The candidates, one set of digits a cell, that must be gone from the grid for a pattern to stand
// on the grid as it was before it.
using Absent = std::array<unsigned, 81>;

// Checks that the pattern stands on the grid as it is and works out what it removes, its defining
// parts kept; false when it does not stand or removes nothing. Adds a pattern that stands.
bool Settle(const Grid& g, Pattern& p);
void Keep(const Grid& g, Pattern p, Finds& out);

// A placement as found: the cell, its digit 1 to 9, and how.
struct Placement {
    int cell = 0;
    int digit = 0;
    Technique kind = Technique::NakedSingle;
    int house = -1; // for a hidden single
};

// A naked single (cells row by row), else a hidden single (boxes, then rows, then columns).
std::optional<Placement> FindSingle(const Grid& g);
// The patterns of one technique (of any but the singles).
void Find(const Grid& g, Technique t, Finds& out);
void Apply(Grid& g, const Pattern& p);

// The families, each in a file of its own.
void FindFish(const Grid& g, int size, Finds& out); // 2 X-Wing, 3 Swordfish, 4 Jellyfish
bool SettleFish(const Grid& g, Pattern& p);
void NeedsOfFish(const Pattern& p, Absent& absent);

void FindXYWings(const Grid& g, Finds& out);
void FindXYZWings(const Grid& g, Finds& out);
void FindWWings(const Grid& g, Finds& out);
bool SettleWing(const Grid& g, Pattern& p);
void NeedsOfWing(const Grid& before, const Pattern& p, Absent& absent);

void FindUniqueRectangles(const Grid& g, Finds& out);
bool SettleUniqueRectangle(const Grid& g, Pattern& p);
void NeedsOfUniqueRectangle(const Grid& before, const Pattern& p, Absent& absent);

void FindTurbots(const Grid& g, Technique t, Finds& out); // Skyscraper or TwoStringKite
void FindColouring(const Grid& g, Finds& out);
void FindChains(const Grid& g, Technique t, Finds& out); // XChain, XYChain or Chain, shortest first
bool SettleChain(const Grid& g, Pattern& p);
bool SettleColouring(const Grid& g, Pattern& p);
void NeedsOfChain(const Grid& before, const Pattern& p, Absent& absent);
void NeedsOfColouring(const Grid& before, const Pattern& p, Absent& absent);

} // namespace kalvo::solver::detail
