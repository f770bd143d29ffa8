// The levels of the one-solution mode by the reasoning they ask: each level has a band of the rating
// ladder, above the band of the level below, and its puzzles come from a bank searched ahead of time
// (each one needing a step of its level's band and none above it), turned at random into one of about
// 10^12 equivalent puzzles by changes that keep a grid valid. Plain C++, no Qt.
#pragma once

#include "engine/random.h"
#include "engine/solver.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kalvo::solver {

// The levels, easiest first (学前, 小学, 中学, 大学, 博士, 博士后), numbered as the level box lists them.
inline constexpr int LevelCount = 6;

// The ratings a level's puzzles have: above `above` (a step harder than every technique of the level
// below) and at most `upTo` (no step harder than the level's own techniques).
struct Band {
    double above = 0.0;
    double upTo = 0.0;
    bool Holds(double score) const { return score > above && score <= upTo; }
};

// The band of level 0 to 5; figures of the rating ladder, so the bands follow it.
Band LevelBand(int level);

// A change of a complete grid, or of a puzzle, that keeps every row, column and box a house: the
// digits relabelled, the rows moved within their band and the bands among themselves, the columns
// within their stack and the stacks among themselves, and the whole turned over its main diagonal
// or not. 9! x 6^4 x 6^4 x 2, about 1.2 x 10^12 of them.
struct GridTransform {
    std::array<std::uint8_t, 10> digit{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; // digit[d] replaces d; 0 stays 0
    std::array<std::uint8_t, 9> row{0, 1, 2, 3, 4, 5, 6, 7, 8};       // where row r goes
    std::array<std::uint8_t, 9> column{0, 1, 2, 3, 4, 5, 6, 7, 8};    // where column c goes
    bool transpose = false; // then row and column swap places, after the moves above
};

// Every one of the transforms equally likely.
GridTransform RandomGridTransform(RandomEngine& random);

// The board (complete or not) under the transform; an empty cell stays empty.
Digits Transformed(const Digits& board, const GridTransform& transform);

// The first line of the text, without its CR LF or LF, taken off the text: for the embedded data.
std::string_view TakeLine(std::string_view& text);

// The bank: puzzles per level, as carried in the program. Each line is "L=" with the level 1 to 6,
// then the puzzle as 81 characters row by row ('1'-'9' a given, '.' an empty cell); lines starting
// with '#', blank lines and lines of any other shape are skipped.
using LevelBank = std::array<std::vector<Digits>, LevelCount>;
LevelBank ReadLevelPuzzles(std::string_view text);

// The bank the program carries, read at its first use (never at start-up); level 0 to 5, empty for
// another number.
std::span<const Digits> StoredLevelPuzzles(int level);

struct LevelPuzzle {
    Digits solution{};
    Digits givens{};
    int count = 0; // the givens it has
};

// A puzzle of the stored ones with wanted givens, or where none has that many the nearest number
// above, turned by a random transform. A stored puzzle without exactly one solution (damaged data) is
// refused and another taken; nullopt when none is left with wanted givens or more.
std::optional<LevelPuzzle> PickStoredPuzzle(std::span<const Digits> stored, int wanted, RandomEngine& random);

} // namespace kalvo::solver
