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
// top, down to the number of givens wanted; where that stops short, two givens out and one in until
// it is reached. Then, while the rating is below the band, one given out and another in, kept when
// the rating rises or stays (never past the top), until it lies in the band or the moves run out.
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

constexpr int DescentMoves = 3000; // two-out-one-in moves tried to reach the number of givens
constexpr int ClimbMoves = 400;    // one-out-one-in moves tried to bring the rating into the band

struct Search {
    Band band;
    RandomEngine random;
    Digits solution{};
    long checks = 0;

    // One solution, and a rating within the band's top (any rating the step finder reaches when the
    // band has none); the rating, or nullopt.
    std::optional<double> Holds(const Digits& board) {
        ++checks;
        if (kalvo::solver::CountSolutions(board, 2) != 1)
            return std::nullopt;
        ++checks;
        const bool capped = std::isfinite(band.upTo);
        const kalvo::solver::Rating r = kalvo::solver::RateBoard(board, true, capped ? band.upTo : 0.0);
        if (!r.solved || r.score > band.upTo)
            return std::nullopt;
        return r.score;
    }

    // Without a top, digging keeps one solution only, which is far cheaper than a rating; the rating
    // is asked once the number of givens is reached.
    bool DigHolds(const Digits& board) {
        if (!std::isfinite(band.upTo)) {
            ++checks;
            return kalvo::solver::CountSolutions(board, 2) == 1;
        }
        return Holds(board).has_value();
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

    // A puzzle of `wanted` givens in the band, or nullopt.
    std::optional<Digits> Find(const Digits& grid, int wanted) {
        solution = grid;
        Digits board = grid;
        std::vector<int> order(81);
        for (int i = 0; i < 81; ++i)
            order[static_cast<std::size_t>(i)] = i;
        for (int i = 80; i > 0; --i)
            std::swap(order[static_cast<std::size_t>(i)],
                      order[static_cast<std::size_t>(kalvo::Random(random, i + 1))]);
        int count = 81;
        for (int cell : order) {
            if (count == wanted)
                break;
            const auto c = static_cast<std::size_t>(cell);
            board[c] = 0;
            if (DigHolds(board))
                --count;
            else
                board[c] = solution[c];
        }
        for (int move = 0; count > wanted && move < DescentMoves; ++move) {
            Digits next = board;
            const int in = Pick(board, false);
            next[static_cast<std::size_t>(Pick(board, true))] = 0;
            next[static_cast<std::size_t>(Pick(next, true))] = 0;
            next[static_cast<std::size_t>(in)] = solution[static_cast<std::size_t>(in)];
            if (DigHolds(next)) {
                board = next;
                --count;
            }
        }
        if (count != wanted)
            return std::nullopt;
        std::optional<double> score = Holds(board);
        for (int move = 0; move < ClimbMoves && !(score && band.Holds(*score)); ++move) {
            if (!score)
                return std::nullopt; // beyond the step finder, or past the top: start afresh
            Digits next = board;
            const int in = Pick(board, false);
            next[static_cast<std::size_t>(Pick(board, true))] = 0;
            next[static_cast<std::size_t>(in)] = solution[static_cast<std::size_t>(in)];
            const std::optional<double> nextScore = Holds(next);
            if (nextScore && *nextScore >= *score) {
                board = next;
                score = nextScore;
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
    for (;;) {
        // The number of givens with the fewest puzzles so far, the fewest givens first.
        int wanted = -1;
        for (int n = FewestGivens[level]; n <= MostGivens[level]; ++n)
            if (static_cast<int>(found[n].size()) < perCount && givenUp.count(n) == 0 &&
                (wanted < 0 || found[n].size() < found[wanted].size()))
                wanted = n;
        if (wanted < 0 || s.checks >= budget)
            break;
        ++tries[wanted];
        const Digits& base =
            templates[static_cast<std::size_t>(kalvo::Random(s.random, static_cast<int>(templates.size())))];
        const Digits grid = kalvo::solver::Transformed(base, kalvo::solver::RandomGridTransform(s.random));
        if (const auto puzzle = s.Find(grid, wanted)) {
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
    const long budget = argc > 4 ? std::atol(argv[4]) : 2000000;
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
