/*
 * Turns a complete grid into a puzzle by deciding which of its 81 cells keep their digit. A draw
 * picks a template, a symmetry and a number of givens, then either empties cells blindly or asks
 * for a one-solution puzzle; that request goes to the level bank first, and to a cut of the drawn
 * grid only when the bank yields nothing. The cut works on bit sets of givens and tests candidates
 * with SolvesStepByStep. All draws come from the engine passed in, so changing their order or
 * number changes the puzzle a given state produces.
 */
#include "engine/onesolution.h"

#include "engine/generation.h"
#include "engine/levelpuzzles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string>

extern const unsigned char kalvo_resource_zuvo_ini[];
extern const std::size_t kalvo_resource_zuvo_ini_size;
extern const unsigned char kalvo_resource_few_givens[];
extern const std::size_t kalvo_resource_few_givens_size;

namespace kalvo::solver {

namespace {

// From this many givens on, emptying cells at random reaches the number in a try or two; below it
// most tries stop short, and a stored set with givens added is quicker and sure.
constexpr int RandomEmptyingFrom = 27;
constexpr int RandomEmptyingTries = 3;

Digits Keep(const Digits& solution, const GivenSet& set) {
    Digits board{};
    for (std::size_t i = 0; i < 81; ++i)
        board[i] = set[i] ? solution[i] : std::uint8_t{0};
    return board;
}

std::array<int, 81> ShuffledCells(RandomEngine& random) {
    std::array<int, 81> cells{};
    std::iota(cells.begin(), cells.end(), 0);
    // Fisher-Yates with the game's uniform draw, the one source of every choice made here, so the
    // generator's state alone fixes the puzzle.
    for (int i = 80; i > 0; --i)
        std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(Random(random, i + 1))]);
    return cells;
}

// Empties cells in a random order, each one only while the promise holds, until wanted givens are
// left or no cell can go. Gives the set reached.
GivenSet EmptyAtRandom(const Digits& solution, int wanted, RandomEngine& random) {
    // The set and the board describe the same givens and must change together: the board is what
    // gets tested, the set is what is returned.
    GivenSet set;
    set.set();
    Digits board = solution;
    int count = 81;
    for (int cell : ShuffledCells(random)) {
        if (count == wanted)
            break;
        const auto i = static_cast<std::size_t>(cell);
        board[i] = 0;
        // A cell whose removal fails gets its digit back and is not tried again, so one pass makes
        // at most 81 checks and may end above wanted.
        if (SolvesStepByStep(board)) {
            set.reset(i);
            --count;
        } else {
            board[i] = solution[i];
        }
    }
    return set;
}

// Adds givens at random to a set that keeps the promise until it has wanted. More givens almost
// always keep it, so they are added all at once and checked; should that fail, one at a time.
GivenSet AddAtRandom(const Digits& solution, GivenSet set, int wanted, RandomEngine& random) {
    // Zero or negative when the set already has wanted givens or more; it is then returned
    // unchanged, since nothing here removes a given.
    const int missing = wanted - static_cast<int>(set.count());
    if (missing <= 0)
        return set;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Each attempt starts again from the original set, so a failed choice leaves nothing
        // behind.
        GivenSet more = set;
        int added = 0;
        for (int cell : ShuffledCells(random)) {
            if (added == missing)
                break;
            if (!more[static_cast<std::size_t>(cell)]) {
                more.set(static_cast<std::size_t>(cell));
                ++added;
            }
        }
        if (SolvesStepByStep(Keep(solution, more)))
            return more;
    }
    int count = static_cast<int>(set.count());
    for (int cell : ShuffledCells(random)) {
        const auto i = static_cast<std::size_t>(cell);
        if (count == wanted)
            break;
        if (set[i])
            continue;
        set.set(i);
        if (SolvesStepByStep(Keep(solution, set)))
            ++count;
        else
            set.reset(i);
    }
    return set;
}

// Gives nullopt only when there are no stored sets. The result can have more givens than wanted,
// when even the smallest set does.
std::optional<GivenSet> FromStored(const Digits& solution, int wanted, std::span<const GivenSet> stored,
                                   RandomEngine& random) {
    if (stored.empty())
        return std::nullopt;
    // The sets that reach the number; where none does, those nearest above it.
    std::vector<std::size_t> pool;
    std::size_t fewest = 82;
    for (const GivenSet& s : stored)
        fewest = std::min(fewest, s.count());
    // With sets of 22, 24 and 26 givens and wanted 25, the limit is 25 and the pool holds the
    // first two, to be filled up by 3 or 1. With wanted 20 the limit is 22, so only the set of 22
    // qualifies and stays as it is.
    const std::size_t limit = std::max(fewest, static_cast<std::size_t>(wanted));
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i].count() <= limit && (limit > fewest || stored[i].count() == fewest))
            pool.push_back(i);
    const GivenSet& chosen =
        stored[pool[static_cast<std::size_t>(Random(random, static_cast<int>(pool.size())))]];
    return AddAtRandom(solution, chosen, wanted, random);
}

} // namespace

std::vector<std::vector<GivenSet>> ReadGivenSets(std::string_view text) {
    std::vector<std::vector<GivenSet>> sets;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        const std::size_t eq = line.find('=');
        // The length must be the key, the '=' and exactly 81 cells: for "12=" eq is 2 and the line
        // has 84 characters.
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos || line.size() != eq + 82)
            continue;
        const std::string_view number = line.substr(0, eq);
        // Four digits at most keep k at 9999 or less, which bounds both the int and the resize
        // below.
        if (number.empty() || number.size() > 4 ||
            number.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        int k = 0;
        for (char c : number)
            k = k * 10 + (c - '0');
        // Template numbers start at 1; a zero would make the index k - 1 wrap round.
        if (k < 1)
            continue;
        GivenSet set;
        for (std::size_t i = 0; i < 81; ++i)
            set[i] = line[eq + 1 + i] == '1';
        // Lines may come in any order, and a number that is skipped keeps an empty list.
        if (sets.size() < static_cast<std::size_t>(k))
            sets.resize(static_cast<std::size_t>(k));
        sets[static_cast<std::size_t>(k - 1)].push_back(set);
    }
    return sets;
}

// The span points into the static table, so it stays valid for later calls and callers need no
// copy.
std::span<const GivenSet> StoredGivenSets(int templateNumber) {
    static const std::vector<std::vector<GivenSet>> sets = ReadGivenSets(std::string_view(
        reinterpret_cast<const char*>(kalvo_resource_few_givens), kalvo_resource_few_givens_size));
    if (templateNumber < 1 || static_cast<std::size_t>(templateNumber) > sets.size())
        return {};
    return sets[static_cast<std::size_t>(templateNumber - 1)];
}

std::span<const Digits> LibraryTemplates() {
    static const std::vector<Digits> templates = [] {
        std::vector<Digits> all;
        std::string_view text(reinterpret_cast<const char*>(kalvo_resource_zuvo_ini),
                              kalvo_resource_zuvo_ini_size);
        // Lines "k=" and 81 digits, k counting up from 1 in the section of templates.
        while (!text.empty()) {
            const std::string_view line = TakeLine(text);
            const std::size_t eq = line.find('=');
            // The key must be the next number as plain text, so after two grids only "3=" is
            // taken. This keeps template k at index k - 1 and passes over the other lines of the
            // text.
            if (eq == std::string_view::npos || line.size() != eq + 82 ||
                line.substr(0, eq) != std::to_string(all.size() + 1))
                continue;
            Digits grid{};
            for (std::size_t i = 0; i < 81; ++i)
                grid[i] = static_cast<std::uint8_t>(line[eq + 1 + i] - '0');
            all.push_back(grid);
        }
        return all;
    }();
    return templates;
}

LevelPuzzle CutForLevel(int level, const Digits& solution, int wanted, std::span<const GivenSet> stored,
                        RandomEngine& random) {
    // A bank puzzle brings its own solution; the solution and stored sets passed in matter only
    // for the cut below.
    if (auto picked = PickStoredPuzzle(StoredLevelPuzzles(level), wanted, random))
        return *picked;
    const OneSolutionPuzzle cut = CutWithOneSolution(solution, wanted, stored, random);
    return LevelPuzzle{solution, cut.givens, cut.count};
}

DrawnPuzzle DrawPuzzle(int level, bool oneSolution, RandomEngine& random) {
    const std::span<const Digits> templates = LibraryTemplates();
    const kalvo::LevelRange range = kalvo::RangeOf(static_cast<kalvo::Level>(std::clamp(level, 0, 5)));
    DrawnPuzzle drawn;
    drawn.templateNumber = Random(random, static_cast<int>(templates.size())) + 1;
    drawn.symmetry = Random(random, 4);
    const Digits& grid = templates[static_cast<std::size_t>(drawn.templateNumber - 1)];
    // Digits move by the same TransformedIndex mapping that TransformGivenSet applies to the
    // stored sets, so a set still marks the cells it was made for.
    for (int p = 0; p < 81; ++p)
        drawn.solution[static_cast<std::size_t>(TransformedIndex(drawn.symmetry, p))] =
            grid[static_cast<std::size_t>(p)];
    // The span is raised to at least 1 so the draw has a valid bound, and the clamp to 81 lets the
    // emptying loop below finish.
    const int emptied = std::clamp(range.base + Random(random, std::max(range.span, 1)), 0, 81);
    drawn.drawnGivens = 81 - emptied;
    if (oneSolution) {
        std::vector<GivenSet> stored;
        for (const GivenSet& set : StoredGivenSets(drawn.templateNumber))
            stored.push_back(TransformGivenSet(set, drawn.symmetry));
        const LevelPuzzle cut = CutForLevel(level, drawn.solution, drawn.drawnGivens, stored, random);
        // The solution must be replaced along with the givens, as a bank puzzle does not belong to
        // the drawn template. The template number, symmetry and drawnGivens still record what was
        // drawn.
        drawn.solution = cut.solution;
        drawn.givens = cut.givens;
        drawn.count = cut.count;
        return drawn;
    }
    drawn.givens = drawn.solution;
    // A draw that hits an empty cell is repeated without lowering n, so exactly the drawn number
    // of cells is emptied. Nothing here checks how many solutions remain.
    for (int n = emptied; n > 0;) {
        const int col = Random(random, 9);
        const int row = Random(random, 9);
        std::uint8_t& cell = drawn.givens[static_cast<std::size_t>(col * 9 + row)];
        if (cell != 0) {
            cell = 0;
            --n;
        }
    }
    drawn.count = drawn.drawnGivens;
    return drawn;
}

GivenSet TransformGivenSet(const GivenSet& set, int symmetry) {
    GivenSet out;
    for (int p = 0; p < 81; ++p)
        if (set[static_cast<std::size_t>(p)])
            out.set(static_cast<std::size_t>(TransformedIndex(symmetry, p)));
    return out;
}

OneSolutionPuzzle CutWithOneSolution(const Digits& solution, int wanted, std::span<const GivenSet> stored,
                                     RandomEngine& random) {
    // No classic sudoku with fewer than 17 givens has a single solution, so a smaller request is
    // raised to that.
    wanted = std::clamp(wanted, 17, 81);
    std::optional<GivenSet> best;
    const auto better = [&](const GivenSet& s) {
        if (!best || s.count() < best->count())
            best = s;
    };
    if (wanted >= RandomEmptyingFrom || stored.empty()) {
        // Without stored sets there is nothing to fall back on, so emptying gets 12 tries instead
        // of 3; either way the loop stops once a try reaches wanted.
        const int tries = stored.empty() ? 4 * RandomEmptyingTries : RandomEmptyingTries;
        for (int t = 0; t < tries && (!best || static_cast<int>(best->count()) > wanted); ++t)
            better(EmptyAtRandom(solution, wanted, random));
    }
    // Reached with no result when wanted is below 27 and sets exist, or with one still above
    // wanted; in the second case the stored result replaces it only if it has fewer givens.
    if (!best || static_cast<int>(best->count()) > wanted) {
        if (const auto fromStored = FromStored(solution, wanted, stored, random))
            better(*fromStored);
    }
    OneSolutionPuzzle puzzle;
    // best holds a value here: without stored sets the loop ran at least once, and with them
    // FromStored returns a set whenever the loop was skipped.
    puzzle.givens = Keep(solution, *best);
    puzzle.count = static_cast<int>(best->count());
    return puzzle;
}

} // namespace kalvo::solver
