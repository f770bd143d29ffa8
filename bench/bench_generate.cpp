// New puzzles of one solution at every level, drawn as a new game draws them in the one-solution
// mode, beside two other generators in the same run, all rated by our own ladder (the hardest step
// on the simplest path):
// - per level, the time of a draw (median, 99th percentile, slowest, in processor time of this
//   thread, so another program's load does not count) and the share of draws that kept the drawn
//   number of givens;
// - per level and per grade of qqwing (simple, easy, intermediate, expert) and of Solo (trivial,
//   basic, intermediate, advanced, extreme, unreasonable): the rating's median and 90th percentile,
//   the share of each level's band, the share no step of ours solves ("trial"), and the share that
//   needs a step harder than an XY-Wing;
// - qqwing's processor time per puzzle (`qqwing --generate N --difficulty X --one-line`) and Solo's
//   (`sgt-solo --generate N 3x3dX#seed`), when they are installed.
//
// - variety: in `variety` draws per level (seeds from the first), the puzzles drawn twice, the solution
//   grids drawn twice, and how many repeated grids truly random ones would give (the number of valid
//   grids is 6,670,903,752,021,072,936,960).
//
//   bench_generate [draws per level [first seed [puzzles per peer grade [variety draws per level]]]]
#include "engine/levelpuzzles.h"
#include "engine/onesolution.h"
#include "engine/rating.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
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

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

const char* const LevelNames[] = {"学前", "小学", "中学", "大学", "博士", "博士后"};

// A board from 81 cells row by row, into the column-first CellIndex order.
Digits FromRows(const std::string& rows) {
    Digits board{};
    for (std::size_t p = 0; p < 81 && p < rows.size(); ++p) {
        const char c = rows[p];
        board[(p % 9) * 9 + p / 9] = static_cast<std::uint8_t>(c >= '1' && c <= '9' ? c - '0' : 0);
    }
    return board;
}

// A Solo game id ("3x3:" and the cells row by row: a digit a given, a letter that many empty cells
// from 'a' for one, '_' between two givens) as a board.
std::optional<Digits> FromSoloId(const std::string& id) {
    const std::size_t colon = id.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    std::string rows;
    for (std::size_t i = colon + 1; i < id.size(); ++i) {
        const char c = id[i];
        if (c >= '1' && c <= '9')
            rows += c;
        else if (c >= 'a' && c <= 'z')
            rows.append(static_cast<std::size_t>(c - 'a' + 1), '.');
        else if (c != '_' && c != '\n' && c != '\r')
            return std::nullopt;
    }
    if (rows.size() != 81)
        return std::nullopt;
    return FromRows(rows);
}

struct Generated {
    std::vector<Digits> puzzles;
    double secondsPerPuzzle = 0.0;
};

// The lines a command prints, with the processor time it took per line; empty when it fails.
template <typename Parse> Generated Run(const std::string& command, Parse parse) {
    Generated g;
    const double before = ChildrenSeconds();
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return g;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (const std::optional<Digits> board = parse(line))
            g.puzzles.push_back(*board);
        line.clear();
    }
    const int status = pclose(pipe);
    if (status != 0 || g.puzzles.empty())
        return Generated{};
    g.secondsPerPuzzle = (ChildrenSeconds() - before) / static_cast<double>(g.puzzles.size());
    return g;
}

// The rating line of a set of puzzles.
void PrintRatings(const char* name, const std::vector<Digits>& puzzles, const char* time) {
    std::vector<double> scores;
    std::array<int, LevelCount> inBand{};
    int trial = 0;
    int pastXYWing = 0;
    const double xyWing = LadderRating(Technique::XYWing);
    for (const Digits& p : puzzles) {
        const Rating r = RateBoard(p, CountSolutions(p, 2) == 1);
        if (!r.solved) {
            ++trial;
            ++pastXYWing;
            scores.push_back(99.0); // above every figure of the ladder, for the percentiles
            continue;
        }
        scores.push_back(r.score);
        pastXYWing += r.score > xyWing;
        for (int l = 0; l < LevelCount; ++l)
            inBand[static_cast<std::size_t>(l)] += LevelBand(l).Holds(r.score);
    }
    const auto share = [&](int n) {
        return 100.0 * n / static_cast<double>(std::max<std::size_t>(puzzles.size(), 1));
    };
    const auto figure = [](double v) {
        char text[16];
        if (v >= 99.0)
            std::snprintf(text, sizeof text, "trial");
        else
            std::snprintf(text, sizeof text, "%.1f", v);
        return std::string(text);
    };
    std::printf("%-22s %5zu %6s %6s ", name, puzzles.size(), figure(Percentile(scores, 0.5)).c_str(),
                figure(Percentile(scores, 0.9)).c_str());
    for (int l = 0; l < LevelCount; ++l)
        std::printf("%5.0f%%", share(inBand[static_cast<std::size_t>(l)]));
    std::printf("%6.0f%% %6.0f%%  %s\n", share(trial), share(pastXYWing), time);
}

} // namespace

int main(int argc, char** argv) {
    const int draws = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const std::uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int peers = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100;
    const int variety = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10000;

    std::printf("Time of a draw, %d draws per level, seeds from %llu (processor time)\n", draws,
                static_cast<unsigned long long>(firstSeed));
    std::printf("%-9s %9s %9s %9s %7s\n", "level", "median ms", "p99 ms", "max ms", "kept");
    std::array<std::vector<Digits>, LevelCount> drawn;
    double slowestMedian = 0.0;
    for (int l = 0; l < LevelCount; ++l) {
        std::vector<double> ms;
        int kept = 0;
        for (int i = 0; i < draws; ++i) {
            kalvo::RandomEngine random(firstSeed + static_cast<std::uint64_t>(i));
            const double start = ThreadSeconds();
            const DrawnPuzzle p = DrawPuzzle(l, true, random);
            ms.push_back((ThreadSeconds() - start) * 1e3);
            kept += p.count == p.drawnGivens;
            drawn[static_cast<std::size_t>(l)].push_back(p.givens);
        }
        slowestMedian = std::max(slowestMedian, Percentile(ms, 0.5));
        std::printf("%-9s %9.3f %9.3f %9.3f %6.1f%%\n", LevelNames[l], Percentile(ms, 0.5),
                    Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()), 100.0 * kept / draws);
    }

    std::printf(
        "\nRatings by our ladder: median, 90th percentile, share in each level's band, share no step of "
        "ours solves, share past XY-Wing\n");
    std::printf("%-22s %5s %6s %6s ", "set", "count", "median", "p90");
    for (int l = 0; l < LevelCount; ++l) {
        const Band b = LevelBand(l);
        char head[16];
        std::snprintf(head, sizeof head, l + 1 < LevelCount ? "<=%.1f" : ">%.1f",
                      l + 1 < LevelCount ? b.upTo : b.above);
        std::printf("%6s", head);
    }
    std::printf("%7s %7s  %s\n", "trial", ">XY", "processor time per puzzle");
    for (int l = 0; l < LevelCount; ++l)
        PrintRatings((std::string("Kalvo ") + LevelNames[l]).c_str(), drawn[static_cast<std::size_t>(l)], "");

    double qqwingAny = -1.0;
    for (const char* grade : {"simple", "easy", "intermediate", "expert"}) {
        const Generated g =
            Run("qqwing --generate " + std::to_string(peers) + " --difficulty " + grade + " --one-line",
                [](const std::string& line) -> std::optional<Digits> {
                    if (line.size() != 81)
                        return std::nullopt;
                    return FromRows(line);
                });
        if (g.puzzles.empty()) {
            std::printf("qqwing %s: not run (not installed?)\n", grade);
            continue;
        }
        char time[48];
        std::snprintf(time, sizeof time, "%.2f ms", g.secondsPerPuzzle * 1e3);
        PrintRatings((std::string("qqwing ") + grade).c_str(), g.puzzles, time);
    }
    const char* const soloNames[] = {"trivial",  "basic",   "intermediate",
                                     "advanced", "extreme", "unreasonable"};
    const char soloGrades[] = {'t', 'b', 'i', 'a', 'e', 'u'};
    for (int g = 0; g < 6; ++g) {
        const Generated solo = Run("/usr/games/sgt-solo --generate " + std::to_string(peers) + " '3x3d" +
                                       soloGrades[g] + "#" + std::to_string(firstSeed) + "'",
                                   FromSoloId);
        if (solo.puzzles.empty()) {
            std::printf("Solo %s: not run (not installed?)\n", soloNames[g]);
            continue;
        }
        char time[48];
        std::snprintf(time, sizeof time, "%.2f ms", solo.secondsPerPuzzle * 1e3);
        PrintRatings((std::string("Solo ") + soloNames[g]).c_str(), solo.puzzles, time);
    }

    std::printf("\nVariety: %d draws per level, seeds from %llu\n", variety,
                static_cast<unsigned long long>(firstSeed));
    const double pairs = static_cast<double>(variety) * (variety - 1) / 2.0;
    std::printf("%-9s %18s %22s %28s\n", "level", "identical puzzles", "repeated solution grids",
                "expected for random grids");
    for (int l = 0; l < LevelCount; ++l) {
        std::set<Digits> puzzles;
        std::set<Digits> grids;
        int samePuzzle = 0;
        int sameGrid = 0;
        for (int i = 0; i < variety; ++i) {
            kalvo::RandomEngine random(firstSeed + static_cast<std::uint64_t>(i));
            const DrawnPuzzle p = DrawPuzzle(l, true, random);
            samePuzzle += !puzzles.insert(p.givens).second;
            sameGrid += !grids.insert(p.solution).second;
        }
        std::printf("%-9s %18d %22d %28.1e\n", LevelNames[l], samePuzzle, sameGrid,
                    pairs / 6.670903752021073e21);
    }

    // qqwing's own time, unrated and of any grade, as the one-solution mode's first measure had it.
    const Generated any =
        Run("qqwing --generate 200 --one-line", [](const std::string& line) -> std::optional<Digits> {
            if (line.size() != 81)
                return std::nullopt;
            return FromRows(line);
        });
    if (!any.puzzles.empty())
        qqwingAny = any.secondsPerPuzzle * 1e3;
    if (qqwingAny >= 0)
        std::printf(
            "\nqqwing --generate 200 --one-line: %.2f ms per puzzle (processor time); slowest level median "
            "here %.3f ms\n",
            qqwingAny, slowestMedian);
    return 0;
}
