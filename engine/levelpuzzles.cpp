#include "engine/levelpuzzles.h"

#include "engine/rating.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>

extern const unsigned char kalvo_resource_level_puzzles[];
extern const std::size_t kalvo_resource_level_puzzles_size;

namespace kalvo::solver {

namespace {

// Fisher-Yates with the game's uniform draw, so the generator's state alone fixes the outcome.
template <std::size_t N> void Shuffle(std::array<std::uint8_t, N>& values, RandomEngine& random) {
    for (int i = static_cast<int>(N) - 1; i > 0; --i)
        std::swap(values[static_cast<std::size_t>(i)],
                  values[static_cast<std::size_t>(Random(random, i + 1))]);
}

// Where each of the nine lines goes: the three bands (or stacks) in a random order, and the three
// lines of each in a random order of their own.
std::array<std::uint8_t, 9> LineMoves(RandomEngine& random) {
    std::array<std::uint8_t, 3> bands{0, 1, 2};
    Shuffle(bands, random);
    std::array<std::uint8_t, 9> lines{};
    for (std::size_t band = 0; band < 3; ++band) {
        std::array<std::uint8_t, 3> within{0, 1, 2};
        Shuffle(within, random);
        for (std::size_t i = 0; i < 3; ++i)
            lines[band * 3 + i] = static_cast<std::uint8_t>(bands[band] * 3 + within[i]);
    }
    return lines;
}

int GivensOf(const Digits& board) {
    return static_cast<int>(std::count_if(board.begin(), board.end(), [](std::uint8_t v) { return v != 0; }));
}

} // namespace

std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

Band LevelBand(int level) {
    // The top of each band, by the hardest technique it admits, each band a new kind of reasoning:
    // 学前 hidden singles in a box (look at one box), 小学 hidden singles in a row or column (look
    // along a line), 中学 naked singles (count what a cell can still take), 大学 locked candidates,
    // pairs and X-Wing (the first eliminations: a digit or two confined), 博士 triples and quads,
    // Swordfish and Jellyfish, XY-Wing, XYZ-Wing, unique rectangles, Skyscraper and Two-String Kite
    // (larger patterns seen at a glance); 博士后 W-Wing, colouring and chains (following links from
    // cell to cell), everything the step finder knows beyond. A band starts where the one below
    // ends.
    const double tops[LevelCount] = {
        LadderRating(Technique::HiddenSingle, House::Kind::Box),
        std::max(LadderRating(Technique::HiddenSingle, House::Kind::Row),
                 LadderRating(Technique::HiddenSingle, House::Kind::Column)),
        LadderRating(Technique::NakedSingle),
        LadderRating(Technique::HiddenPair),
        std::max(LadderRating(Technique::TwoStringKite), LadderRating(Technique::Skyscraper)),
        std::numeric_limits<double>::infinity(),
    };
    level = std::clamp(level, 0, LevelCount - 1);
    return Band{level == 0 ? 0.0 : tops[level - 1], tops[level]};
}

GridTransform RandomGridTransform(RandomEngine& random) {
    GridTransform t;
    std::array<std::uint8_t, 9> labels{1, 2, 3, 4, 5, 6, 7, 8, 9};
    Shuffle(labels, random);
    for (std::size_t d = 1; d <= 9; ++d)
        t.digit[d] = labels[d - 1];
    t.row = LineMoves(random);
    t.column = LineMoves(random);
    t.transpose = Random(random, 2) == 1;
    return t;
}

Digits Transformed(const Digits& board, const GridTransform& transform) {
    Digits out{};
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            int c = transform.column[static_cast<std::size_t>(col)];
            int r = transform.row[static_cast<std::size_t>(row)];
            if (transform.transpose)
                std::swap(c, r);
            const std::uint8_t v = board[static_cast<std::size_t>(col * 9 + row)];
            out[static_cast<std::size_t>(c * 9 + r)] = transform.digit[std::min<std::size_t>(v, 9)];
        }
    }
    return out;
}

LevelBank ReadLevelPuzzles(std::string_view text) {
    LevelBank bank;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        if (line.size() != 83 || line[0] < '1' || line[0] > '0' + LevelCount || line[1] != '=')
            continue;
        Digits board{};
        bool good = true;
        for (std::size_t p = 0; p < 81 && good; ++p) {
            const char c = line[2 + p];
            // Row by row in the text, column first in the board.
            const std::size_t cell = (p % 9) * 9 + p / 9;
            if (c >= '1' && c <= '9')
                board[cell] = static_cast<std::uint8_t>(c - '0');
            else
                good = c == '.';
        }
        if (good)
            bank[static_cast<std::size_t>(line[0] - '1')].push_back(board);
    }
    return bank;
}

std::span<const Digits> StoredLevelPuzzles(int level) {
    static const LevelBank bank = ReadLevelPuzzles(std::string_view(
        reinterpret_cast<const char*>(kalvo_resource_level_puzzles), kalvo_resource_level_puzzles_size));
    if (level < 0 || level >= LevelCount)
        return {};
    return bank[static_cast<std::size_t>(level)];
}

std::optional<LevelPuzzle> PickStoredPuzzle(std::span<const Digits> stored, int wanted,
                                            RandomEngine& random) {
    std::vector<int> counts(stored.size());
    std::transform(stored.begin(), stored.end(), counts.begin(), GivensOf);
    for (;;) {
        // The puzzles with the fewest givens not below wanted, one of them at random.
        int nearest = 82;
        for (int c : counts)
            if (c >= wanted && c < nearest)
                nearest = c;
        if (nearest == 82)
            return std::nullopt;
        std::vector<std::size_t> pool;
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (counts[i] == nearest)
                pool.push_back(i);
        const std::size_t chosen =
            pool[static_cast<std::size_t>(Random(random, static_cast<int>(pool.size())))];
        const Digits& puzzle = stored[chosen];
        if (CountSolutions(puzzle, 2) == 1) {
            const GridTransform transform = RandomGridTransform(random);
            LevelPuzzle out;
            out.givens = Transformed(puzzle, transform);
            out.solution = Transformed(*Solve(puzzle), transform);
            out.count = nearest;
            return out;
        }
        counts[chosen] = -1; // refused: never drawn again in this pick
    }
}

} // namespace kalvo::solver
