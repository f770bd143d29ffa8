// Searches puzzles for each level of the one-solution mode and writes them as
// resources/level_puzzles.txt, which the game carries: for every number of givens in the level's
// range, puzzles of one solution whose rating (the hardest step on the simplest path) lies in the
// level's band, so each needs a step of the level's techniques and none harder. The game turns them
// at random, so a few hundred per number give fresh puzzles for ever.
//
// Every draw comes from a generator seeded with the level's number, and the work is counted in
// checks (a count of solutions or a rating), not in time, so a run gives the same file each time
// (built on the same standard library, whose uniform draws it uses). One level can be searched on
// its own and the files joined, which gives the same lines:
//   cmake --build <build> --target kalvo_find_level_puzzles
//   nice <build>/resources/kalvo_find_level_puzzles resources/zuvo.ini resources/level_puzzles.txt
//        [puzzles per number of givens [checks per level [level 1-6]]]
// The shipped file was made with the defaults (see its head lines for the figures).
//
// The method, for each puzzle: a template under a random transform; cells emptied in a random order,
// each while the puzzle keeps one solution and (for a band with a top) its rating stays within the
// top, down to the number of givens wanted. Below 21 givens the start is instead one of the sets of
// few givens stored for the template (resources/few_givens.txt), with givens added up to the number.
// Where emptying stops short, a walk of moves: two givens out and one in (then emptying again), or
// one out and one in. Then into the band: for a band with a top, one given moved at a time, kept when
// the rating rises or stays; for the top band, a walk of moves that keep one solution, each new
// puzzle rated, until one lies in the band.
#include "engine/levelpuzzles.h"
#include "engine/onesolution.h"
#include "engine/puzzletext.h"
#include "engine/rating.h"
#include "engine/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using kalvo::RandomEngine;
using kalvo::solver::Band;
using kalvo::solver::Digits;

namespace {

// The givens of each level, as the level box draws them (81 minus the cells emptied).
constexpr int FewestGivens[6] = {45, 39, 34, 29, 24, 19};
constexpr int MostGivens[6] = {48, 43, 36, 33, 26, 23};

constexpr int DescentMoves = 3000;   // moves without a given fewer before the walk gives up
constexpr int ClimbMoves = 400;      // one-out-one-in moves tried to bring the rating into the band
constexpr int FewestByEmptying = 21; // below, a walk starts from the stored sets of few givens

struct Search {
    Band band;
    RandomEngine random;
    Digits solution{};
    long checks = 0;

    bool Capped() const { return std::isfinite(band.upTo); }

    // The rating of a puzzle of one solution: its score, or -1 when the step finder cannot reach the
    // end; nullopt for a puzzle to refuse (several solutions, or a step past the band's top).
    std::optional<double> Judge(const Digits& board) {
        ++checks;
        if (kalvo::solver::CountSolutions(board, 2) != 1)
            return std::nullopt;
        ++checks;
        const kalvo::solver::Rating r = kalvo::solver::RateBoard(board, true, Capped() ? band.upTo : 0.0);
        if (Capped() && (!r.solved || r.score > band.upTo))
            return std::nullopt;
        return r.solved ? r.score : -1.0;
    }

    // Whether a given may go while cells are emptied: one solution, and within the band's top where
    // it has one. Without a top, one solution only, far cheaper than a rating, which is asked once
    // the number of givens is reached.
    bool MayGo(const Digits& board) {
        if (!Capped()) {
            ++checks;
            return kalvo::solver::CountSolutions(board, 2) == 1;
        }
        return Judge(board).has_value();
    }

    int Pick(const Digits& board, bool given) {
        int n = 0;
        for (std::uint8_t v : board)
            n += (v != 0) == given;
        int k = kalvo::Random(random, n);
        for (int i = 0; i < 81; ++i)
            if ((board[static_cast<std::size_t>(i)] != 0) == given && k-- == 0)
                return i;
        return 0;
    }

    static int Count(const Digits& board) {
        return static_cast<int>(
            std::count_if(board.begin(), board.end(), [](std::uint8_t v) { return v != 0; }));
    }

    // One given moved to an empty cell, and with `down` another one taken out.
    Digits Moved(const Digits& board, bool down) {
        Digits next = board;
        const int in = Pick(board, false);
        next[static_cast<std::size_t>(Pick(board, true))] = 0;
        if (down)
            next[static_cast<std::size_t>(Pick(next, true))] = 0;
        next[static_cast<std::size_t>(in)] = solution[static_cast<std::size_t>(in)];
        return next;
    }

    // Empties the cells in a random order, each one while it may go, until wanted givens are left.
    int Thin(Digits& board, int count, int wanted) {
        std::vector<int> order;
        for (int i = 0; i < 81; ++i)
            if (board[static_cast<std::size_t>(i)] != 0)
                order.push_back(i);
        for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
            std::swap(order[static_cast<std::size_t>(i)],
                      order[static_cast<std::size_t>(kalvo::Random(random, i + 1))]);
        for (int cell : order) {
            if (count == wanted)
                break;
            const auto c = static_cast<std::size_t>(cell);
            board[c] = 0;
            if (MayGo(board))
                --count;
            else
                board[c] = solution[c];
        }
        return count;
    }

    // A puzzle of `wanted` givens in the band, or nullopt: cells emptied from the grid, or (start
    // given) givens added at random to a puzzle of fewer.
    std::optional<Digits> Find(const Digits& grid, int wanted, std::optional<Digits> start = std::nullopt) {
        solution = grid;
        Digits board = start ? *start : grid;
        int count = Count(board);
        while (start && count < wanted) {
            const int in = Pick(board, false);
            board[static_cast<std::size_t>(in)] = solution[static_cast<std::size_t>(in)];
            ++count;
        }
        count = Thin(board, count, wanted);
        // Where emptying stops short: a walk of moves that keep what emptying keeps, two givens out
        // and one in (a given fewer, then emptying again) or one out and one in (as many, elsewhere).
        for (int stale = 0; count > wanted && stale < DescentMoves;) {
            const bool down = kalvo::Random(random, 2) == 0;
            const Digits next = Moved(board, down);
            if (!MayGo(next)) {
                ++stale;
                continue;
            }
            board = next;
            if (down) {
                count = Thin(board, count - 1, wanted);
                stale = 0;
            }
        }
        if (count != wanted)
            return std::nullopt;
        std::optional<double> score = Judge(board);
        if (Capped()) {
            // Into the band from below: one given moved at a time, kept when the rating rises or
            // stays.
            for (int move = 0; score && !band.Holds(*score) && move < ClimbMoves; ++move) {
                const Digits next = Moved(board, false);
                const std::optional<double> nextScore = Judge(next);
                if (nextScore && *nextScore >= *score) {
                    board = next;
                    score = nextScore;
                }
            }
        } else {
            // Without a top, about half the puzzles of few givens lie in the band: a walk of moves
            // that keep one solution, each new puzzle rated, until one does.
            for (int move = 0; score && !band.Holds(*score) && move < ClimbMoves; ++move) {
                const Digits next = Moved(board, false);
                ++checks;
                if (kalvo::solver::CountSolutions(next, 2) == 1) {
                    board = next;
                    score = Judge(board);
                }
            }
        }
        if (score && band.Holds(*score))
            return board;
        return std::nullopt;
    }
};

// Reads the templates ("k=" and 81 digits) of the library file.
std::vector<Digits> ReadTemplates(const char* path) {
    std::ifstream in(path);
    std::vector<Digits> templates;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos || line.size() != eq + 82 || line.find_first_not_of("0123456789") != eq)
            continue;
        Digits grid{};
        for (std::size_t i = 0; i < 81; ++i)
            grid[i] = static_cast<std::uint8_t>(line[eq + 1 + i] - '0');
        templates.push_back(grid);
    }
    return templates;
}

// The lines of one level: up to `perCount` puzzles for each number of givens, within the budget.
std::string SearchLevel(int level, const std::vector<Digits>& templates, int perCount, long budget) {
    Search s{kalvo::solver::LevelBand(level), RandomEngine(static_cast<std::uint64_t>(level + 1)), {}, 0};
    std::map<int, std::set<std::string>> found;
    std::map<int, long> tries;
    std::set<int> givenUp;
    // The numbers of givens take turns, so one that yields seldom does not hold up the others; one
    // that yields nothing in many tries is given up.
    int turn = 0;
    for (;;) {
        int wanted = -1;
        const int span = MostGivens[level] - FewestGivens[level] + 1;
        for (int k = 0; k < span && wanted < 0; ++k) {
            const int n = MostGivens[level] - (turn + k) % span;
            if (static_cast<int>(found[n].size()) < perCount && givenUp.count(n) == 0)
                wanted = n;
        }
        turn = (turn + 1) % span;
        if (wanted < 0 || s.checks >= budget)
            break;
        const int k = kalvo::Random(s.random, static_cast<int>(templates.size()));
        const Digits& base = templates[static_cast<std::size_t>(k)];
        const kalvo::solver::GridTransform transform = kalvo::solver::RandomGridTransform(s.random);
        const Digits grid = kalvo::solver::Transformed(base, transform);
        // Emptying cells seldom gets this low: a stored set of as few givens or fewer, of a template
        // that has one, is the start instead (the sets fit the library the program carries).
        std::optional<Digits> start;
        if (wanted < FewestByEmptying) {
            const auto library = kalvo::solver::LibraryTemplates();
            std::vector<Digits> sets;
            if (static_cast<std::size_t>(k) < library.size() && library[static_cast<std::size_t>(k)] == base)
                for (const kalvo::solver::GivenSet& set : kalvo::solver::StoredGivenSets(k + 1))
                    if (static_cast<int>(set.count()) <= wanted) {
                        Digits puzzle{};
                        for (std::size_t i = 0; i < 81; ++i)
                            puzzle[i] = set[i] ? base[i] : std::uint8_t{0};
                        sets.push_back(kalvo::solver::Transformed(puzzle, transform));
                    }
            if (sets.empty())
                continue; // not a try: this template has no set so low

            start = sets[static_cast<std::size_t>(kalvo::Random(s.random, static_cast<int>(sets.size())))];
        }
        ++tries[wanted];
        if (const auto puzzle = s.Find(grid, wanted, start)) {
            std::string line(1, static_cast<char>('1' + level));
            line += '=';
            line += kalvo::solver::PuzzleText(*puzzle);
            found[wanted].insert(line);
        }
        // A number that yields nothing after many tries is given up, so the others still fill.
        if (found[wanted].empty() && tries[wanted] >= 400)
            givenUp.insert(wanted);
    }
    std::string lines;
    for (int n = FewestGivens[level]; n <= MostGivens[level]; ++n) {
        for (const std::string& line : found[n])
            lines += line + '\n';
        std::fprintf(stderr, "level %d, %d givens: %zu puzzles in %ld tries\n", level + 1, n, found[n].size(),
                     tries[n]);
    }
    std::fprintf(stderr, "level %d: %ld checks\n", level + 1, s.checks);
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s zuvo.ini level_puzzles.txt [puzzles per number of givens [checks per level "
                     "[level 1-6]]]\n",
                     argv[0]);
        return 2;
    }
    const int perCount = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
    const long budget = argc > 4 ? std::atol(argv[4]) : 20000000;
    const int only = argc > 5 ? std::atoi(argv[5]) : 0;
    const std::vector<Digits> templates = ReadTemplates(argv[1]);
    if (templates.empty()) {
        std::fprintf(stderr, "no templates in %s\n", argv[1]);
        return 1;
    }
    std::ostringstream out;
    out << "# Puzzles per level: \"L=\" (level 1 to 6) then 81 cells row by row, a digit a given, \".\" "
           "empty.\n"
        << "# Written by resources/tools/find_level_puzzles.cpp with " << perCount
        << " puzzles per number of givens and " << budget << " checks per level.\n";
    for (int level = 0; level < 6; ++level)
        if (only == 0 || only == level + 1)
            out << SearchLevel(level, templates, perCount, budget);
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
