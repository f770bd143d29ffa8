#include "engine/rating.h"

#include "engine/stepfinders.h"

namespace kalvo::solver {

using detail::Cells;
using detail::Grid;
using detail::Table;

// The path is the player's who keeps the candidates: every elimination stays made, and at each
// point the step taken is the simplest the ladder has, a single before any elimination.
Rating RateBoard(const Digits& board, bool uniqueKnown, double ceiling) {
    Rating rating;
    Grid g;
    if (!g.Load(board))
        return rating;
    // Takes a step of the given rating, or says to stop when it is above the ceiling.
    const auto take = [&rating, ceiling](double score, Technique t) {
        if (ceiling > 0.0 && score > ceiling) {
            rating.score = score;
            rating.hardest = t;
            return false;
        }
        if (score > rating.score) {
            rating.score = score;
            rating.hardest = t;
        }
        return true;
    };
    std::vector<detail::Pattern> found;
    while (!g.open.Empty()) {
        // Singles, the simplest first: a digit with one place in a box, then in a line, then a cell
        // with one candidate. A digit without a place, or a cell without a candidate, ends it.
        int cell = -1, digit = 0;
        House::Kind kind = House::Kind::Box;
        for (int pass = 0; pass < 2 && cell < 0; ++pass)
            for (int h = pass == 0 ? 18 : 0; h < (pass == 0 ? 27 : 18) && cell < 0; ++h)
                for (int d = 0; d < 9; ++d) {
                    if ((g.placedIn[d] >> h & 1) != 0)
                        continue;
                    const Cells where = detail::Places(g, d) & Table.house[h];
                    if (where.Empty())
                        return rating;
                    if (where.Single()) {
                        cell = where.First();
                        digit = d;
                        kind = detail::HouseOf(h).kind;
                        break;
                    }
                }
        Technique placement = Technique::HiddenSingle;
        if (cell < 0) {
            placement = Technique::NakedSingle;
            for (Cells s = g.open; !s.Empty();) {
                const int c = s.PopFirst();
                const DigitSet candidates = g.CandidatesAt(c);
                if (candidates == 0)
                    return rating;
                if (cell < 0 && std::has_single_bit(static_cast<unsigned>(candidates))) {
                    cell = c;
                    digit = std::countr_zero(candidates);
                }
            }
        }
        if (cell >= 0) {
            if (!take(LadderRating(placement, kind), placement))
                return rating;
            g.Place(cell, digit);
            continue;
        }
        bool made = false;
        for (const LadderRow& row : Ladder) {
            const Technique t = row.technique;
            if (t == Technique::NakedSingle || t == Technique::HiddenSingle ||
                (t == Technique::UniqueRectangle && !uniqueKnown))
                continue;
            found.clear();
            detail::Finds out{found, true};
            detail::Find(g, t, out);
            if (found.empty())
                continue;
            const detail::Pattern& p = found.front();
            const House::Kind where =
                t == Technique::LockedCandidates ? detail::HouseOf(p.houses[0]).kind : House::Kind::Box;
            if (!take(LadderRating(t, where), t))
                return rating;
            detail::Apply(g, p);
            made = true;
            break;
        }
        if (!made)
            return rating;
    }
    rating.solved = true;
    return rating;
}

} // namespace kalvo::solver
