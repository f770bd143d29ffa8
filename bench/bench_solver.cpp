// The solver over a file of puzzles, one a line: the first 81 characters row by row, 1-9 a given,
// 0 or '.' an empty cell. Prints each puzzle's solutions counted up to two (0, 1 or 2) on standard
// output, one line per puzzle, and the time per puzzle on standard error: the mean, the median and
// the slowest, with its line number, each puzzle timed as the least of three passes; then the most
// guesses a count made (the work, whatever the machine's load).
//
//   bench_solver FILE
//
// With --steps, plays each puzzle with the step finder instead, placing the digit of each step found
// until none is, and prints per puzzle "solved N" or "stuck N OUTCOME" after N placements; on
// standard error the share solved without trial, how placements and eliminations spread over the
// techniques (by their names on the ladder), the hardest technique each puzzle needed, the time a
// step takes (median, 99th percentile, slowest), and any step whose digit is not the solution's
// (there must be none).
//
//   bench_solver --steps FILE
//
// With --rate, rates each puzzle (RateBoard, the puzzle taken to have one solution) and prints per
// puzzle its score and hardest technique; on standard error the time per puzzle (median, 99th
// percentile, slowest) and how the puzzles spread over the hardest techniques.
//
//   bench_solver --rate FILE
#include "engine/rating.h"
#include "engine/solver.h"
#include "engine/steps.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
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

constexpr const char* OutcomeNames[] = {"Found", "Full", "Mistake", "Several", "NeedsTrial"};

// The place of a technique on the ladder, from the simplest.
std::size_t Rung(Technique t) {
    for (std::size_t i = 0; i < Ladder.size(); ++i)
        if (Ladder[i].technique == t)
            return i;
    return 0;
}

int PlaySteps(const std::vector<Puzzle>& puzzles) {
    constexpr std::size_t Kinds = Ladder.size();
    std::array<long, 3> hiddenBy{};       // hidden singles by house: row, column, box
    std::array<long, Kinds> placements{}; // by placement technique
    long placedAfterEliminations = 0;
    std::array<long, Kinds> eliminations{}; // eliminations made, by technique
    std::array<long, Kinds> hardest{};      // solved puzzles by hardest technique
    std::array<long, 5> stuckAs{};
    long solved = 0, wrong = 0;
    std::vector<double> stepMicros;
    double slowestStep = 0;
    int slowestLine = 0;
    std::string out;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (const Puzzle& p : puzzles) {
        const Digits solution = Solve(p.board).value_or(Digits{});
        Digits board = p.board;
        int placed = 0;
        std::size_t worst = 0;
        StepResult r;
        for (;;) {
            const auto before = Clock::now();
            r = FindNextStep(board);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            if (r.outcome != StepOutcome::Found)
                break;
            stepMicros.push_back(us);
            if (us > slowestStep)
                slowestStep = us, slowestLine = p.line;
            const Step& step = r.step;
            if (step.digit != solution[static_cast<std::size_t>(step.cell)]) {
                ++wrong;
                std::fprintf(stderr, "line %d: step puts %d in cell %d, the solution has %d\n", p.line,
                             step.digit, step.cell, solution[static_cast<std::size_t>(step.cell)]);
            }
            ++placements[Rung(step.placement)];
            worst = std::max(worst, Rung(step.placement));
            if (step.placement == Technique::HiddenSingle)
                ++hiddenBy[static_cast<std::size_t>(step.house.kind)];
            if (!step.eliminations.empty())
                ++placedAfterEliminations;
            for (const Elimination& e : step.eliminations) {
                ++eliminations[Rung(e.technique)];
                worst = std::max(worst, Rung(e.technique));
            }
            board[static_cast<std::size_t>(step.cell)] = static_cast<std::uint8_t>(step.digit);
            ++placed;
        }
        if (r.outcome == StepOutcome::Full) {
            ++solved;
            ++hardest[worst];
            out += "solved " + std::to_string(placed) + "\n";
        } else {
            ++stuckAs[static_cast<std::size_t>(r.outcome)];
            out += "stuck " + std::to_string(placed) + " " + OutcomeNames[static_cast<int>(r.outcome)] + "\n";
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::fwrite(out.data(), 1, out.size(), stdout);

    const auto n = static_cast<double>(puzzles.size());
    const auto steps = static_cast<long>(stepMicros.size());
    std::fprintf(stderr, "%zu puzzles: %ld solved without trial (%.2f %%), %ld stuck", puzzles.size(), solved,
                 100.0 * static_cast<double>(solved) / n, static_cast<long>(puzzles.size()) - solved);
    for (int o = 2; o < 5; ++o)
        if (stuckAs[static_cast<std::size_t>(o)] != 0)
            std::fprintf(stderr, " (%s %ld)", OutcomeNames[o], stuckAs[static_cast<std::size_t>(o)]);
    std::sort(stepMicros.begin(), stepMicros.end());
    const auto at = [&stepMicros](double q) {
        return stepMicros.empty() ? 0.0
                                  : stepMicros[std::min(stepMicros.size() - 1,
                                                        static_cast<std::size_t>(
                                                            q * static_cast<double>(stepMicros.size())))];
    };
    std::fprintf(stderr, "\n%ld steps in %.1f s (%.1f us a step), %ld with a digit not the solution's\n",
                 steps, seconds, 1e6 * seconds / static_cast<double>(std::max(steps, 1L)), wrong);
    std::fprintf(stderr,
                 "time a step: median %.1f us, p99 %.1f us, p99.9 %.1f us, slowest %.1f us (line %d)\n",
                 at(0.5), at(0.99), at(0.999), slowestStep, slowestLine);
    std::fprintf(stderr,
                 "placements: naked single %ld; hidden single %ld (box %ld, row %ld, column %ld); "
                 "%ld of them after eliminations\n",
                 placements[Rung(Technique::NakedSingle)], placements[Rung(Technique::HiddenSingle)],
                 hiddenBy[2], hiddenBy[0], hiddenBy[1], placedAfterEliminations);
    std::fprintf(stderr, "eliminations:");
    for (std::size_t t = 0; t < Kinds; ++t)
        if (eliminations[t] != 0)
            std::fprintf(stderr, " %s %ld;", Ladder[t].name, eliminations[t]);
    std::fprintf(stderr, "\nsolved puzzles by the hardest technique they needed:");
    for (std::size_t t = 0; t < Kinds; ++t)
        if (hardest[t] != 0)
            std::fprintf(stderr, " %s %ld (%.2f %%);", Ladder[t].name, hardest[t],
                         100.0 * static_cast<double>(hardest[t]) / n);
    std::fprintf(stderr, "\n");
    return wrong == 0 ? 0 : 1;
}

int RatePuzzles(const std::vector<Puzzle>& puzzles) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    std::array<long, Ladder.size()> byHardest{};
    long solved = 0;
    std::string out;
    for (const Puzzle& p : puzzles) {
        const auto start = Clock::now();
        const Rating r = RateBoard(p.board, true);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        char line[96];
        std::snprintf(line, sizeof line, "%s %.1f %s\n", r.solved ? "rated" : "stuck", r.score,
                      LadderRowOf(r.hardest).name);
        out += line;
        if (r.solved) {
            ++solved;
            for (std::size_t i = 0; i < Ladder.size(); ++i)
                if (Ladder[i].technique == r.hardest)
                    ++byHardest[i];
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double q) {
        return sorted[std::min(sorted.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    };
    std::fprintf(
        stderr,
        "%zu puzzles, %ld rated to the end; per puzzle median %.1f us, p99 %.1f us, slowest %.1f us\n",
        puzzles.size(), solved, at(0.5), at(0.99), sorted.back());
    std::fprintf(stderr, "hardest technique:");
    for (std::size_t i = 0; i < Ladder.size(); ++i)
        if (byHardest[i] != 0)
            std::fprintf(stderr, " %s %ld;", Ladder[i].name, byHardest[i]);
    std::fprintf(stderr, "\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool steps = argc == 3 && std::strcmp(argv[1], "--steps") == 0;
    const bool rate = argc == 3 && std::strcmp(argv[1], "--rate") == 0;
    if (argc != 2 && !steps && !rate) {
        std::cerr << "usage: bench_solver [--steps | --rate] FILE\n";
        return 2;
    }
    const char* file = argv[argc - 1];
    std::ifstream in(file);
    if (!in) {
        std::cerr << "bench_solver: cannot read " << file << "\n";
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
        std::cerr << "bench_solver: no puzzle in " << file << "\n";
        return 2;
    }
    if (steps)
        return PlaySteps(puzzles);
    if (rate)
        return RatePuzzles(puzzles);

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
    int most = -1, mostLine = 0;
    long guesses = 0;
    for (const auto& p : puzzles) {
        const int g = GuessesToCount(p.board, 2);
        guesses += g;
        if (g > most)
            most = g, mostLine = p.line;
    }
    std::fprintf(stderr, "guesses: mean %.1f, most %d (line %d)\n",
                 static_cast<double>(guesses) / static_cast<double>(std::max<std::size_t>(puzzles.size(), 1)),
                 most, mostLine);
    return 0;
}
