// Searches each template for sets of few givens that leave a puzzle of one solution the step finder
// solves to the end, and writes them as resources/few_givens.txt, which the game carries. Every draw
// comes from a generator seeded with the template's number, and the work is counted in checks, not
// in time, so a run gives the same file each time (built on the same standard library, whose uniform
// draws it uses). The default of a million checks per template takes about 20 minutes of one core in
// all; threads share the templates out without changing the file:
//   cmake --build <build> --target kalvo_find_few_givens
//   nice <build>/resources/kalvo_find_few_givens resources/zuvo.ini resources/few_givens.txt
//        [checks [threads]]
//
// The method: empty cells at random while the promise holds, down to a minimal puzzle; then walk
// from it by local moves, each checked: two givens out and one in (one given fewer), or one out and
// one in (as many, somewhere else), and after a step down, any given that can go goes. After a
// while without a step down the walk starts again from a fresh minimal puzzle.
#include "engine/onesolution.h"
#include "engine/random.h"
#include "engine/solver.h"
#include "engine/steps.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using kalvo::RandomEngine;
using kalvo::solver::Digits;
using kalvo::solver::GivenSet;

namespace {

constexpr int KeepPerCount = 3;  // sets kept for each number of givens
constexpr int WorthKeeping = 21; // sets with more givens are kept only when there is nothing lower
constexpr int StaleAfter = 4000; // moves without a step down before a fresh start

struct Search {
    const Digits& solution;
    RandomEngine random;
    long checks = 0;

    bool Holds(const GivenSet& set) {
        ++checks;
        Digits board{};
        for (std::size_t i = 0; i < 81; ++i)
            board[i] = set[i] ? solution[i] : std::uint8_t{0};
        // Most moves lose the one solution, which the counting search finds out sooner.
        return kalvo::solver::CountSolutions(board, 2) == 1 && kalvo::solver::SolvesStepByStep(board);
    }

    int Pick(const GivenSet& set, bool given) {
        const int n = static_cast<int>(given ? set.count() : 81 - set.count());
        int k = kalvo::Random(random, n);
        for (std::size_t i = 0; i < 81; ++i)
            if (set[i] == given && k-- == 0)
                return static_cast<int>(i);
        return 0;
    }

    // Takes out, in a random order, every given that can go.
    void Thin(GivenSet& set) {
        std::vector<int> cells;
        for (int i = 0; i < 81; ++i)
            if (set[static_cast<std::size_t>(i)])
                cells.push_back(i);
        for (int i = static_cast<int>(cells.size()) - 1; i > 0; --i)
            std::swap(cells[static_cast<std::size_t>(i)],
                      cells[static_cast<std::size_t>(kalvo::Random(random, i + 1))]);
        for (int cell : cells) {
            set.reset(static_cast<std::size_t>(cell));
            if (!Holds(set))
                set.set(static_cast<std::size_t>(cell));
        }
    }
};

std::string Line(int k, const GivenSet& set) {
    std::string line = std::to_string(k) + "=";
    for (std::size_t i = 0; i < 81; ++i)
        line += set[i] ? '1' : '.';
    return line;
}

// Searches one template; appends the lines of the sets kept and gives the fewest givens reached.
std::size_t SearchTemplate(int k, const std::string& text, long budget, std::string& lines) {
    Digits solution{};
    for (std::size_t i = 0; i < 81; ++i)
        solution[i] = static_cast<std::uint8_t>(text[i] - '0');
    Search s{solution, RandomEngine(static_cast<std::uint64_t>(k)), 0};
    std::map<std::size_t, std::set<std::string>> found;
    const auto record = [&](const GivenSet& set) {
        auto& sets = found[set.count()];
        if (static_cast<int>(sets.size()) < KeepPerCount)
            sets.insert(Line(k, set));
    };
    while (s.checks < budget) {
        GivenSet current;
        current.set();
        s.Thin(current);
        record(current);
        int stale = 0;
        while (stale < StaleAfter && s.checks < budget) {
            GivenSet next = current;
            const bool down = kalvo::Random(s.random, 2) == 0;
            next.set(static_cast<std::size_t>(s.Pick(current, false)));
            next.reset(static_cast<std::size_t>(s.Pick(current, true)));
            if (down)
                next.reset(static_cast<std::size_t>(s.Pick(next, true)));
            if (next.count() > current.count() || !s.Holds(next)) {
                ++stale;
                continue;
            }
            if (next.count() < current.count()) {
                s.Thin(next);
                stale = 0;
            }
            current = next;
            record(current);
        }
    }
    int kept = 0;
    const std::size_t fewest = found.begin()->first;
    for (const auto& [count, sets] : found) {
        if (static_cast<int>(count) > WorthKeeping && count != fewest)
            break;
        for (const std::string& line : sets) {
            lines += line + '\n';
            ++kept;
        }
    }
    // The lines go to the log as well, so a run cut short still leaves what it found.
    std::fprintf(stderr, "template %d: fewest %zu givens, %d sets kept\n%s", k, fewest, kept, lines.c_str());
    return fewest;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s zuvo.ini few_givens.txt [checks per template [threads]]\n", argv[0]);
        return 2;
    }
    const long budget = argc > 3 ? std::atol(argv[3]) : 1000000;
    const int threadCount = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    std::ifstream in(argv[1]);
    std::map<int, std::string> templates;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto eq = line.find('=');
        if (eq != std::string::npos && line.size() == eq + 82 && line.find_first_not_of("0123456789") == eq)
            templates[std::stoi(line.substr(0, eq))] = line.substr(eq + 1);
    }
    std::ostringstream out;
    out << "# Sets of few givens per template: \"k=\" then 81 cells in the template order, 1 a given.\n"
        << "# Written by resources/tools/find_few_givens.cpp with " << budget << " checks per template.\n";
    // The templates are shared out among threads; each one's search depends on its number alone.
    std::vector<std::pair<int, std::string>> work(templates.begin(), templates.end());
    std::vector<std::string> lines(work.size());
    std::vector<std::size_t> fewestOf(work.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t w; (w = next++) < work.size();) {
            const auto& [k, text] = work[w];
            fewestOf[w] = SearchTemplate(k, text, budget, lines[w]);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    int reached[82] = {};
    for (std::size_t w = 0; w < work.size(); ++w) {
        out << lines[w];
        ++reached[fewestOf[w]];
    }
    for (int n = 17; n < 82; ++n)
        if (reached[n] != 0)
            std::fprintf(stderr, "%d templates reach %d givens at fewest\n", reached[n], n);
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
