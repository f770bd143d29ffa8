// The solver over a file of puzzles, one a line: the first 81 characters row by row, 1-9 a given,
// 0 or '.' an empty cell. Prints each puzzle's solutions counted up to two (0, 1 or 2) on standard
// output, one line per puzzle, and the time per puzzle on standard error: the mean, the median and
// the slowest, with its line number, each puzzle timed as the least of three passes.
//
//   bench_solver FILE
#include "engine/solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace kalvo::solver;

namespace {

constexpr int Passes = 3;

struct Puzzle {
    int line = 0;
    Digits board{};
};

// False when the line is shorter than 81 characters or holds something else among them.
bool ReadLine(const std::string& text, Digits& board) {
    if (text.size() < 81)
        return false;
    for (int p = 0; p < 81; ++p) {
        const char c = text[static_cast<std::size_t>(p)];
        const int row = p / 9, col = p % 9;
        auto& cell = board[static_cast<std::size_t>(col * 9 + row)];
        if (c >= '1' && c <= '9')
            cell = static_cast<std::uint8_t>(c - '0');
        else if (c == '0' || c == '.')
            cell = 0;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_solver FILE\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "bench_solver: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<Puzzle> puzzles;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        Puzzle p{line, {}};
        if (!ReadLine(text, p.board)) {
            std::cerr << "bench_solver: line " << line << " is no puzzle\n";
            return 2;
        }
        puzzles.push_back(p);
    }
    if (puzzles.empty()) {
        std::cerr << "bench_solver: no puzzle in " << argv[1] << "\n";
        return 2;
    }

    // Each puzzle's time is the least of a few passes: on a shared machine a single pass also
    // measures whoever else had the core.
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros(puzzles.size(), 1e300);
    std::vector<int> counts(puzzles.size());
    for (int pass = 0; pass < Passes; ++pass) {
        for (std::size_t i = 0; i < puzzles.size(); ++i) {
            const auto start = Clock::now();
            counts[i] = CountSolutions(puzzles[i].board, 2);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            micros[i] = std::min(micros[i], us);
        }
    }

    std::string out;
    for (int c : counts)
        out += static_cast<char>('0' + c), out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);

    double total = 0;
    std::size_t slowest = 0;
    for (std::size_t i = 0; i < micros.size(); ++i) {
        total += micros[i];
        if (micros[i] > micros[slowest])
            slowest = i;
    }
    std::vector<double> sorted = micros;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    std::vector<std::size_t> order(micros.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const std::size_t shown = std::min<std::size_t>(5, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return micros[a] > micros[b]; });
    std::fprintf(stderr, "slowest:");
    for (std::size_t k = 0; k < shown; ++k)
        std::fprintf(stderr, " line %d %.1f us;", puzzles[order[k]].line, micros[order[k]]);
    std::fprintf(stderr, "\n");
    std::fprintf(stderr, "%zu puzzles in %.1f ms: mean %.2f us, median %.2f us, slowest %.1f us (line %d)\n",
                 puzzles.size(), total / 1000, total / static_cast<double>(puzzles.size()),
                 sorted[sorted.size() / 2], micros[slowest], puzzles[slowest].line);
    return 0;
}
