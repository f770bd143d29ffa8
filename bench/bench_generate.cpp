// New puzzles of one solution at every level, drawn as a new game draws them: per level the time of
// a draw (median, 99th percentile, slowest, in processor time of this thread, so another program's
// load does not count), the share of draws that kept the drawn number of givens (and the givens of
// those that did not), and the hardest technique the step finder needed, played step after step as
// Shift+F3 explains. Then qqwing, a different generator, in the same run for scale: its processor
// time per puzzle for 200 puzzles (`qqwing --generate 200 --one-line`), when it is installed.
//
//   bench_generate [draws per level] [first seed]
#include "engine/generation.h"
#include "engine/onesolution.h"
#include "engine/steps.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

using namespace kalvo::solver;

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ChildrenSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

constexpr const char* TechniqueNames[] = {"naked single",  "hidden single", "locked candidates",
                                          "naked pair",    "naked triple",  "hidden pair",
                                          "hidden triple", "X-Wing",        "XY-Wing"};

// Plays the puzzle with the step finder as a player pressing Shift+F3 would; the hardest technique
// of the steps it explains (pruned, as the player reads them), or -1 when it stops before the end.
int HardestStep(Digits board) {
    int hardest = 0;
    for (;;) {
        const StepResult r = FindNextStep(board);
        if (r.outcome == StepOutcome::Full)
            return hardest;
        if (r.outcome != StepOutcome::Found)
            return -1;
        hardest = std::max(hardest, static_cast<int>(r.step.placement));
        for (const Elimination& e : r.step.eliminations)
            hardest = std::max(hardest, static_cast<int>(e.technique));
        board[static_cast<std::size_t>(r.step.cell)] = static_cast<std::uint8_t>(r.step.digit);
    }
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    const int draws = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const std::uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const kalvo::Level levels[] = {kalvo::Level::Preschool,  kalvo::Level::Primary, kalvo::Level::Secondary,
                                   kalvo::Level::University, kalvo::Level::Doctor,  kalvo::Level::Postdoc};
    const char* names[] = {"学前", "小学", "中学", "大学", "博士", "博士后"};
    std::printf("%d draws per level, seeds from %llu\n", draws, static_cast<unsigned long long>(firstSeed));
    std::printf("%-9s %9s %9s %9s %7s  %-28s %s\n", "level", "median ms", "p99 ms", "max ms", "kept",
                "givens when not kept", "hardest technique (share of draws)");
    double allMedian = 0;
    for (int l = 0; l < 6; ++l) {
        const kalvo::LevelRange range = kalvo::RangeOf(levels[l]);
        std::vector<double> ms;
        int kept = 0;
        std::map<std::string, int> missed;
        std::array<int, 10> hardest{};
        for (int i = 0; i < draws; ++i) {
            kalvo::RandomEngine random(firstSeed + static_cast<std::uint64_t>(i));
            const double start = ThreadSeconds();
            const DrawnPuzzle p = DrawPuzzle(range.base, range.span, true, random);
            ms.push_back((ThreadSeconds() - start) * 1e3);
            if (p.count == p.drawnGivens)
                ++kept;
            else
                ++missed[std::to_string(p.drawnGivens) + "->" + std::to_string(p.count)];
            const int h = HardestStep(p.givens);
            ++hardest[static_cast<std::size_t>(h < 0 ? 9 : h)];
        }
        std::string missedText;
        for (const auto& [what, n] : missed)
            missedText += what + " x" + std::to_string(n) + " ";
        std::string hardestText;
        for (int t = 0; t < 10; ++t)
            if (hardest[static_cast<std::size_t>(t)] != 0) {
                char part[64];
                std::snprintf(part, sizeof part, "%s %.0f%%, ", t == 9 ? "STUCK" : TechniqueNames[t],
                              100.0 * hardest[static_cast<std::size_t>(t)] / draws);
                hardestText += part;
            }
        const double median = Percentile(ms, 0.5);
        allMedian = std::max(allMedian, median);
        std::printf("%-9s %9.2f %9.2f %9.2f %6.1f%%  %-28s %s\n", names[l], median, Percentile(ms, 0.99),
                    *std::max_element(ms.begin(), ms.end()), 100.0 * kept / draws,
                    missedText.empty() ? "-" : missedText.c_str(), hardestText.c_str());
    }
    // qqwing in the same run: the processor time its process used, per puzzle.
    const double before = ChildrenSeconds();
    const int status = std::system("qqwing --generate 200 --one-line > /dev/null 2>&1");
    const double qq = ChildrenSeconds() - before;
    if (status == 0 && WIFEXITED(status))
        std::printf("qqwing --generate 200 --one-line: %.2f ms per puzzle (processor time); slowest level "
                    "median here %.2f ms\n",
                    qq * 1e3 / 200, allMedian);
    else
        std::printf("qqwing not run (not installed?)\n");
    return 0;
}
