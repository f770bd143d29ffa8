#include "engine/steps.h"

#include "engine/rating.h"
#include "engine/stepfinders.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kalvo::solver {

namespace detail {

Pattern Make(Technique t, std::initializer_list<int> houses) {
    Pattern p;
    p.technique = t;
    for (int h : houses)
        p.houses[static_cast<std::size_t>(p.houseCount++)] = h;
    return p;
}

void Keep(const Grid& g, Pattern p, Finds& out) {
    if (!out.Done() && Settle(g, p))
        out.list.push_back(p);
}

namespace {

Technique NakedOf(int n) {
    return n == 2 ? Technique::NakedPair : n == 3 ? Technique::NakedTriple : Technique::NakedQuad;
}
Technique HiddenOf(int n) {
    return n == 2 ? Technique::HiddenPair : n == 3 ? Technique::HiddenTriple : Technique::HiddenQuad;
}
bool IsNaked(Technique t) {
    return t == Technique::NakedPair || t == Technique::NakedTriple || t == Technique::NakedQuad;
}
bool IsHidden(Technique t) {
    return t == Technique::HiddenPair || t == Technique::HiddenTriple || t == Technique::HiddenQuad;
}
bool IsFish(Technique t) {
    return t == Technique::XWing || t == Technique::Swordfish || t == Technique::Jellyfish;
}
bool IsChain(Technique t) {
    return t == Technique::Skyscraper || t == Technique::TwoStringKite || t == Technique::WWing ||
           t == Technique::XChain || t == Technique::XYChain || t == Technique::Chain;
}

// Box against line first (the digit points along a line), then line against box.
void LockedCandidates(const Grid& g, Finds& out) {
    for (int claiming = 0; claiming < 2; ++claiming) {
        for (int d = 0; d < 9; ++d) {
            for (int b = 0; b < 9 && !out.Done(); ++b) {
                const int box = BoxHouse(b);
                for (int k = 0; k < 6; ++k) {
                    const int line = k < 3 ? RowHouse((b / 3) * 3 + k) : ColumnHouse((b % 3) * 3 + k - 3);
                    Pattern p = claiming != 0 ? Make(Technique::LockedCandidates, {line, box})
                                              : Make(Technique::LockedCandidates, {box, line});
                    p.digits = 1u << d;
                    Keep(g, p, out);
                }
            }
        }
    }
}

// Every choice of n of the first count items, in order, each given to take as a bit set of indices.
template <typename Take> void Choose(int count, int n, Take&& take, unsigned chosen = 0, int from = 0) {
    if (n == 0) {
        take(chosen);
        return;
    }
    for (int i = from; i <= count - n; ++i)
        Choose(count, n - 1, take, chosen | (1u << i), i + 1);
}

void NakedSubsets(const Grid& g, int n, Finds& out) {
    for (int h : HouseOrder) {
        int cells[9];
        int count = 0;
        for (int cell : Table.cellsOf[h]) {
            const int size = Size(CandidatesOf(g, cell));
            if (size >= 2 && size <= n)
                cells[count++] = cell;
        }
        Choose(count, n, [&](unsigned chosen) {
            Pattern p = Make(NakedOf(n), {h});
            for (unsigned s = chosen; s != 0; s &= s - 1)
                p.cells |= Cells::Of(cells[std::countr_zero(s)]);
            Keep(g, p, out);
        });
    }
}

void HiddenSubsets(const Grid& g, int n, Finds& out) {
    for (int h : HouseOrder) {
        int digits[9];
        int count = 0;
        for (int d = 0; d < 9; ++d) {
            const int places = (Places(g, d) & Table.house[h]).Count();
            if ((g.placedIn[d] >> h & 1) == 0 && places >= 2 && places <= n)
                digits[count++] = d;
        }
        Choose(count, n, [&](unsigned chosen) {
            Pattern p = Make(HiddenOf(n), {h});
            for (unsigned s = chosen; s != 0; s &= s - 1)
                p.digits |= 1u << digits[std::countr_zero(s)];
            Keep(g, p, out);
        });
    }
}

bool SettleBasic(const Grid& g, Pattern& p) {
    if (p.technique == Technique::LockedCandidates) {
        // The digit's places in the first house all lie in the second; it leaves the rest of that.
        const int d = std::countr_zero(p.digits);
        const Cells first = Table.house[p.houses[0]], second = Table.house[p.houses[1]];
        p.cells = Places(g, d) & first;
        if (p.cells.Empty() || !(p.cells & ~second).Empty())
            return false;
        p.removedFrom = Places(g, d) & second & ~first;
        p.removed = p.digits;
        return true;
    }
    if (IsNaked(p.technique)) {
        // n cells of a house hold n candidates between them: those digits leave the house's other cells.
        unsigned together = 0;
        for (Cells s = p.cells; !s.Empty();) {
            const int cell = s.PopFirst();
            if (!g.open.Has(cell))
                return false;
            together |= CandidatesOf(g, cell);
        }
        if (Size(together) != p.cells.Count())
            return false;
        p.digits = together;
        for (Cells s = Table.house[p.houses[0]] & g.open & ~p.cells; !s.Empty();) {
            const int cell = s.PopFirst();
            const unsigned lost = CandidatesOf(g, cell) & together;
            if (lost != 0) {
                p.removedFrom |= Cells::Of(cell);
                p.removed |= lost;
            }
        }
        return true;
    }
    // n digits have only n places in a house between them: those cells hold nothing else.
    const Cells house = Table.house[p.houses[0]];
    Cells places;
    for (unsigned s = p.digits; s != 0; s &= s - 1) {
        const int d = std::countr_zero(s);
        const Cells mine = Places(g, d) & house;
        if ((g.placedIn[d] >> p.houses[0] & 1) != 0 || mine.Empty())
            return false;
        places |= mine;
    }
    if (places.Count() != Size(p.digits))
        return false;
    p.cells = places;
    for (Cells s = places; !s.Empty();) {
        const int cell = s.PopFirst();
        const unsigned extra = CandidatesOf(g, cell) & ~p.digits;
        if (extra != 0) {
            p.removedFrom |= Cells::Of(cell);
            p.removed |= extra;
        }
    }
    return true;
}

} // namespace

bool Settle(const Grid& g, Pattern& p) {
    p.removedFrom = {};
    p.removed = 0;
    bool stands = false;
    if (p.technique == Technique::LockedCandidates || IsNaked(p.technique) || IsHidden(p.technique))
        stands = SettleBasic(g, p);
    else if (IsFish(p.technique))
        stands = SettleFish(g, p);
    else if (p.technique == Technique::XYWing || p.technique == Technique::XYZWing)
        stands = SettleWing(g, p);
    else if (p.technique == Technique::UniqueRectangle)
        stands = SettleUniqueRectangle(g, p);
    else if (p.technique == Technique::SimpleColouring)
        stands = SettleColouring(g, p);
    else if (IsChain(p.technique))
        stands = SettleChain(g, p);
    return stands && !p.removedFrom.Empty() && p.removed != 0;
}

void Find(const Grid& g, Technique t, Finds& out) {
    switch (t) {
    case Technique::LockedCandidates:
        LockedCandidates(g, out);
        break;
    case Technique::NakedPair:
    case Technique::NakedTriple:
    case Technique::NakedQuad:
        NakedSubsets(g, t == Technique::NakedPair ? 2 : t == Technique::NakedTriple ? 3 : 4, out);
        break;
    case Technique::HiddenPair:
    case Technique::HiddenTriple:
    case Technique::HiddenQuad:
        HiddenSubsets(g, t == Technique::HiddenPair ? 2 : t == Technique::HiddenTriple ? 3 : 4, out);
        break;
    case Technique::XWing:
        FindFish(g, 2, out);
        break;
    case Technique::Swordfish:
        FindFish(g, 3, out);
        break;
    case Technique::Jellyfish:
        FindFish(g, 4, out);
        break;
    case Technique::XYWing:
        FindXYWings(g, out);
        break;
    case Technique::XYZWing:
        FindXYZWings(g, out);
        break;
    case Technique::UniqueRectangle:
        FindUniqueRectangles(g, out);
        break;
    case Technique::Skyscraper:
    case Technique::TwoStringKite:
        FindTurbots(g, t, out);
        break;
    case Technique::WWing:
        FindWWings(g, out);
        break;
    case Technique::SimpleColouring:
        FindColouring(g, out);
        break;
    case Technique::XChain:
    case Technique::XYChain:
    case Technique::Chain:
        FindChains(g, t, out);
        break;
    case Technique::NakedSingle:
    case Technique::HiddenSingle:
        break;
    }
}

void Apply(Grid& g, const Pattern& p) {
    for (unsigned r = p.removed; r != 0; r &= r - 1)
        g.Eliminate(p.removedFrom, std::countr_zero(r));
}

std::optional<Placement> FindSingle(const Grid& g) {
    for (int cell : ReadingOrder) {
        const DigitSet c = CandidatesOf(g, cell);
        if (Size(c) == 1)
            return Placement{cell, std::countr_zero(c) + 1, Technique::NakedSingle, -1};
    }
    for (int h : HouseOrder) {
        for (int d = 0; d < 9; ++d) {
            if ((g.placedIn[d] >> h & 1) != 0)
                continue;
            const Cells where = Places(g, d) & Table.house[h];
            if (where.Single())
                return Placement{where.First(), d + 1, Technique::HiddenSingle, h};
        }
    }
    return std::nullopt;
}

} // namespace detail

namespace {

using detail::Absent;
using detail::CandidatesOf;
using detail::Cells;
using detail::Finds;
using detail::Grid;
using detail::HouseOf;
using detail::Pattern;
using detail::Placement;
using detail::Places;
using detail::Table;

bool Holds(const Grid& g, const Placement& p) {
    if (p.kind == Technique::NakedSingle)
        return CandidatesOf(g, p.cell) == DigitSet(1u << (p.digit - 1));
    return (Places(g, p.digit - 1) & Table.house[p.house]) == Cells::Of(p.cell);
}

// Makes the eliminations again from the start, each checked on the grid as the earlier ones left
// it; true when they all stand and the placement then follows. The patterns are settled anew.
bool Replay(const Grid& start, std::vector<Pattern>& made, const Placement& target) {
    Grid g = start;
    for (Pattern& p : made) {
        if (!detail::Settle(g, p))
            return false;
        detail::Apply(g, p);
    }
    return Holds(g, target);
}

std::vector<int> CellList(Cells s) {
    std::vector<int> cells;
    while (!s.Empty())
        cells.push_back(s.PopFirst());
    return cells;
}

StepResult Found(const Placement& p, const std::vector<Pattern>& made) {
    StepResult r;
    r.outcome = StepOutcome::Found;
    r.step.cell = p.cell;
    r.step.digit = p.digit;
    r.step.placement = p.kind;
    if (p.kind == Technique::HiddenSingle)
        r.step.house = HouseOf(p.house);
    for (const Pattern& m : made) {
        Elimination e;
        e.technique = m.technique;
        for (int i = 0; i < m.houseCount; ++i)
            e.houses.push_back(HouseOf(m.houses[static_cast<std::size_t>(i)]));
        if (m.technique == Technique::XYWing || m.technique == Technique::XYZWing)
            e.cells.assign(m.wing.begin(), m.wing.begin() + 3);
        else if (m.technique == Technique::UniqueRectangle)
            e.cells.assign(m.wing.begin(), m.wing.end());
        else
            e.cells = CellList(m.cells);
        e.otherCells = CellList(m.other);
        e.kind = m.kind;
        for (int i = 0; i < m.chainLength; ++i) {
            const detail::ChainNode& n = m.chain[static_cast<std::size_t>(i)];
            ChainLink link;
            link.cell = n.cell;
            link.digit = n.digit + 1;
            link.inCell = i > 0 && n.house < 0;
            if (n.house >= 0)
                link.house = HouseOf(n.house);
            e.chain.push_back(link);
        }
        e.digits = static_cast<DigitSet>(m.digits);
        e.removedFrom = CellList(m.removedFrom);
        e.removed = static_cast<DigitSet>(m.removed);
        r.step.eliminations.push_back(std::move(e));
    }
    return r;
}

void AddNeeds(const Grid& before, const Pattern& p, Absent& absent) {
    const auto digitOutside = [&absent](Cells where, unsigned digits) {
        for (Cells s = where; !s.Empty();)
            absent[static_cast<std::size_t>(s.PopFirst())] |= digits;
    };
    switch (p.technique) {
    case Technique::LockedCandidates:
        digitOutside(Table.house[p.houses[0]] & ~Table.house[p.houses[1]], p.digits);
        break;
    case Technique::NakedPair:
    case Technique::NakedTriple:
    case Technique::NakedQuad:
        digitOutside(p.cells, ~p.digits & 0x1FFu);
        break;
    case Technique::HiddenPair:
    case Technique::HiddenTriple:
    case Technique::HiddenQuad:
        digitOutside(Table.house[p.houses[0]] & ~p.cells, p.digits);
        break;
    case Technique::XWing:
    case Technique::Swordfish:
    case Technique::Jellyfish:
        detail::NeedsOfFish(p, absent);
        break;
    case Technique::XYWing:
    case Technique::XYZWing:
        detail::NeedsOfWing(before, p, absent);
        break;
    case Technique::UniqueRectangle:
        detail::NeedsOfUniqueRectangle(before, p, absent);
        break;
    case Technique::SimpleColouring:
        detail::NeedsOfColouring(before, p, absent);
        break;
    case Technique::Skyscraper:
    case Technique::TwoStringKite:
    case Technique::WWing:
    case Technique::XChain:
    case Technique::XYChain:
    case Technique::Chain:
        detail::NeedsOfChain(before, p, absent);
        break;
    case Technique::NakedSingle:
    case Technique::HiddenSingle:
        break;
    }
}

void AddNeeds(const Placement& target, Absent& absent) {
    const unsigned bit = 1u << (target.digit - 1);
    if (target.kind == Technique::NakedSingle)
        absent[static_cast<std::size_t>(target.cell)] |= ~bit & 0x1FFu;
    else
        for (Cells s = Table.house[target.house] & ~Cells::Of(target.cell); !s.Empty();)
            absent[static_cast<std::size_t>(s.PopFirst())] |= bit;
}

// Keeps of the sequence only what the placement needs, worked out backwards from it: the
// eliminations that took away a candidate the placement needs gone, then those that took away one
// that a kept elimination's pattern needs gone, and so on to the first. Each candidate is taken away
// once in the sequence, so each need has one maker. A sequence made simplest first can hold a step
// that a later one made pointless, whatever its place, so a last pass drops any one the rest can do
// without.
void Prune(const Grid& start, std::vector<Pattern>& made, const Placement& target) {
    // Which elimination of the sequence took each candidate away.
    std::array<std::array<signed char, 9>, 81> madeBy{};
    for (auto& cell : madeBy)
        cell.fill(-1);
    std::vector<Absent> needs(made.size(), Absent{});
    Grid g = start;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Grid before = g;
        AddNeeds(before, made[i], needs[i]);
        detail::Apply(g, made[i]);
        for (Cells s = made[i].removedFrom; !s.Empty();) {
            const int cell = s.PopFirst();
            for (unsigned lost = CandidatesOf(before, cell) & ~CandidatesOf(g, cell); lost != 0;
                 lost &= lost - 1)
                madeBy[static_cast<std::size_t>(cell)][static_cast<std::size_t>(std::countr_zero(lost))] =
                    static_cast<signed char>(i);
        }
    }
    Absent needed{};
    AddNeeds(target, needed);
    std::vector<bool> keep(made.size(), false);
    for (std::size_t i = made.size(); i-- > 0;) {
        for (int cell = 0; cell < 81 && !keep[i]; ++cell)
            for (unsigned d = needed[static_cast<std::size_t>(cell)]; d != 0 && !keep[i]; d &= d - 1)
                keep[i] =
                    madeBy[static_cast<std::size_t>(cell)][static_cast<std::size_t>(std::countr_zero(d))] ==
                    static_cast<signed char>(i);
        if (keep[i])
            for (std::size_t cell = 0; cell < 81; ++cell)
                needed[cell] |= needs[i][cell];
    }
    std::vector<Pattern> kept;
    for (std::size_t i = 0; i < made.size(); ++i)
        if (keep[i])
            kept.push_back(made[i]);
    if (Replay(start, kept, target))
        made = std::move(kept);

    for (bool dropped = true; dropped && made.size() > 1;) {
        dropped = false;
        for (std::size_t i = made.size(); i-- > 0 && made.size() > 1;) {
            std::vector<Pattern> without = made;
            without.erase(without.begin() + static_cast<long>(i));
            if (Replay(start, without, target)) {
                made = std::move(without);
                dropped = true;
            }
        }
    }
    Replay(start, made, target);
}

// No single on the board: eliminations, simplest first. One that leads to a single at once wins;
// else the simplest is made and the search goes on from there. made gets the eliminations made.
std::optional<Placement> SingleAfterEliminations(const Grid& start, bool uniqueKnown,
                                                 std::vector<Pattern>& made) {
    Grid g = start;
    std::vector<Pattern> found;
    for (;;) {
        std::optional<Pattern> simplest;
        for (const LadderRow& row : Ladder) {
            const Technique t = row.technique;
            if (t == Technique::NakedSingle || t == Technique::HiddenSingle ||
                (t == Technique::UniqueRectangle && !uniqueKnown))
                continue;
            found.clear();
            Finds out{found};
            detail::Find(g, t, out);
            // The chains come shortest first: the first that leads to a single is the shortest that does.
            for (std::size_t i = 0; i < found.size(); ++i) {
                const Pattern& p = found[i];
                Grid next = g;
                detail::Apply(next, p);
                if (const auto single = detail::FindSingle(next)) {
                    made.push_back(p);
                    return single;
                }
                if (!simplest)
                    simplest = p;
            }
        }
        if (!simplest)
            return std::nullopt;
        detail::Apply(g, *simplest);
        made.push_back(*simplest);
    }
}

} // namespace

StepResult FindNextStep(const Digits& board) {
    StepResult result;
    Grid start;
    // A step on a board with a mistake would build on the mistake, so that comes first.
    if (!start.Load(board)) {
        result.outcome = StepOutcome::Mistake;
        return result;
    }
    if (start.open.Empty()) {
        result.outcome = StepOutcome::Full;
        return result;
    }
    const SolutionCount count = CountUpToTwo(board);
    if (count == SolutionCount::None) {
        result.outcome = StepOutcome::Mistake;
        return result;
    }
    if (const auto single = detail::FindSingle(start))
        return Found(*single, {});

    // The count tells whether the board has one solution from here, which unique rectangles rely on.
    std::vector<Pattern> made;
    if (const auto single = SingleAfterEliminations(start, count == SolutionCount::One, made)) {
        Prune(start, made, *single);
        return Found(*single, made);
    }
    result.outcome = count == SolutionCount::Several ? StepOutcome::Several : StepOutcome::NeedsTrial;
    return result;
}

bool SolvesStepByStep(const Digits& board, Technique* hardest) {
    // The grid of the board's digits alone, as FindNextStep loads it afresh for every step: the
    // eliminations of one step are not carried into the next.
    Grid digits;
    if (!digits.Load(board))
        return false;
    Technique most = Technique::NakedSingle;
    std::vector<Pattern> made;
    while (!digits.open.Empty()) {
        std::optional<Placement> single = detail::FindSingle(digits);
        if (!single) {
            made.clear();
            // Whether the board has one solution is what this call is to find out.
            single = SingleAfterEliminations(digits, false, made);
            if (!single)
                return false;
            for (const Pattern& p : made)
                most = std::max(most, p.technique);
        }
        most = std::max(most, single->kind);
        // A wrong digit on a board without a solution could be placed where it has no candidate.
        if (!digits.possible[static_cast<std::size_t>(single->digit - 1)].Has(single->cell))
            return false;
        digits.Place(single->cell, single->digit - 1);
    }
    if (hardest != nullptr)
        *hardest = most;
    return true;
}

} // namespace kalvo::solver
