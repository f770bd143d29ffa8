#include "engine/steps.h"

#include "engine/grid.h"
#include "engine/rating.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kalvo::solver {

namespace {

using detail::Cells;
using detail::Grid;
using detail::Table;

House HouseOf(int h) {
    if (h < 9)
        return {House::Kind::Row, h};
    if (h < 18)
        return {House::Kind::Column, h - 9};
    return {House::Kind::Box, h - 18};
}

// Where digit d (0 to 8) may still go.
Cells Places(const Grid& g, int d) {
    return g.possible[d] & g.open;
}

DigitSet CandidatesOf(const Grid& g, int cell) {
    return g.open.Has(cell) ? g.CandidatesAt(cell) : 0;
}

int Size(unsigned set) {
    return std::popcount(set);
}

// A placement as found: the cell, its digit 1 to 9, and how.
struct Placement {
    int cell = 0;
    int digit = 0;
    Technique kind = Technique::NakedSingle;
    int house = -1; // for a hidden single
};

// The order a player's eye runs: cells row by row, houses box first (where a digit is most often
// seen to have one place), then rows, then columns.
constexpr std::array<int, 81> ReadingOrder = [] {
    std::array<int, 81> order{};
    for (int p = 0; p < 81; ++p)
        order[static_cast<std::size_t>(p)] = (p % 9) * 9 + p / 9;
    return order;
}();
constexpr std::array<int, 27> HouseOrder = [] {
    std::array<int, 27> order{};
    for (int i = 0; i < 27; ++i)
        order[static_cast<std::size_t>(i)] = i < 9 ? detail::BoxHouse(i) : i - 9;
    return order;
}();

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

bool Holds(const Grid& g, const Placement& p) {
    if (p.kind == Technique::NakedSingle)
        return CandidatesOf(g, p.cell) == DigitSet(1u << (p.digit - 1));
    return (Places(g, p.digit - 1) & Table.house[p.house]) == Cells::Of(p.cell);
}

// An elimination: the pattern's houses (numbered as in the grid), cells and digits, and what it
// removes: the cells that lose a candidate, and the candidates they lose between them (each digit of
// removed goes from each cell of removedFrom that has it).
struct Pattern {
    Technique technique = Technique::LockedCandidates;
    std::array<int, 4> houses{};
    int houseCount = 0;
    Cells cells;
    unsigned digits = 0;
    Cells removedFrom;
    unsigned removed = 0;
    std::array<int, 3> wing{}; // an XY-Wing's pivot and pincers
};

void Apply(Grid& g, const Pattern& p) {
    for (unsigned r = p.removed; r != 0; r &= r - 1)
        g.Eliminate(p.removedFrom, std::countr_zero(r));
}

// Checks that the pattern stands on the grid as it is, and works out its cells and what it removes.
// The defining parts are kept: the houses, and for a hidden subset the digits, for a naked subset
// the cells. False when it does not stand or removes nothing.
bool Settle(const Grid& g, Pattern& p) {
    p.removedFrom = {};
    p.removed = 0;
    switch (p.technique) {
    case Technique::LockedCandidates: {
        // The digit's places in the first house all lie in the second; it leaves the rest of that.
        const int d = std::countr_zero(p.digits);
        const Cells first = Table.house[p.houses[0]], second = Table.house[p.houses[1]];
        p.cells = Places(g, d) & first;
        if (p.cells.Empty() || !(p.cells & ~second).Empty())
            return false;
        p.removedFrom = Places(g, d) & second & ~first;
        p.removed = p.digits;
        break;
    }
    case Technique::NakedPair:
    case Technique::NakedTriple: {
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
        const Cells others = Table.house[p.houses[0]] & g.open & ~p.cells;
        for (Cells s = others; !s.Empty();) {
            const int cell = s.PopFirst();
            const unsigned lost = CandidatesOf(g, cell) & together;
            if (lost != 0) {
                p.removedFrom |= Cells::Of(cell);
                p.removed |= lost;
            }
        }
        break;
    }
    case Technique::HiddenPair:
    case Technique::HiddenTriple: {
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
        break;
    }
    case Technique::XWing: {
        // In two lines the digit's places lie in the same two crossing lines: it leaves the rest of those.
        const int d = std::countr_zero(p.digits);
        const Cells base = Table.house[p.houses[0]] | Table.house[p.houses[1]];
        const Cells cover = Table.house[p.houses[2]] | Table.house[p.houses[3]];
        for (int k = 0; k < 2; ++k) {
            const Cells inLine = Places(g, d) & Table.house[p.houses[k]];
            if (inLine.Empty() || !(inLine & ~cover).Empty())
                return false;
        }
        p.cells = Places(g, d) & base;
        p.removedFrom = Places(g, d) & cover & ~base;
        p.removed = p.digits;
        break;
    }
    case Technique::XYWing: {
        // The pivot holds a or b; one pincer a or c, the other b or c. Whichever the pivot takes, a
        // pincer holds c: c leaves every cell that sees both pincers.
        const int pivot = p.wing[0], one = p.wing[1], other = p.wing[2];
        const DigitSet ab = CandidatesOf(g, pivot), ac = CandidatesOf(g, one), bc = CandidatesOf(g, other);
        if (Size(ab) != 2 || Size(ac) != 2 || Size(bc) != 2 || !Table.peers[pivot].Has(one) ||
            !Table.peers[pivot].Has(other))
            return false;
        const unsigned a = ab & ac, b = ab & bc, c = ac & bc;
        if (Size(a) != 1 || Size(b) != 1 || a == b || Size(c) != 1 || (c & ab) != 0)
            return false;
        p.cells = Cells::Of(pivot) | Cells::Of(one) | Cells::Of(other);
        p.digits = ab | c;
        p.removedFrom = Places(g, std::countr_zero(c)) & Table.peers[one] & Table.peers[other];
        p.removed = c;
        break;
    }
    default:
        return false;
    }
    return !p.removedFrom.Empty() && p.removed != 0;
}

void Keep(const Grid& g, Pattern p, std::vector<Pattern>& out) {
    if (Settle(g, p))
        out.push_back(p);
}

Pattern Make(Technique t, std::initializer_list<int> houses) {
    Pattern p;
    p.technique = t;
    for (int h : houses)
        p.houses[static_cast<std::size_t>(p.houseCount++)] = h;
    return p;
}

// Box against line first (the digit points along a line), then line against box.
void LockedCandidates(const Grid& g, std::vector<Pattern>& out) {
    for (int claiming = 0; claiming < 2; ++claiming) {
        for (int d = 0; d < 9; ++d) {
            for (int b = 0; b < 9; ++b) {
                const int box = detail::BoxHouse(b);
                for (int k = 0; k < 6; ++k) {
                    const int line =
                        k < 3 ? detail::RowHouse((b / 3) * 3 + k) : detail::ColumnHouse((b % 3) * 3 + k - 3);
                    Pattern p = claiming != 0 ? Make(Technique::LockedCandidates, {line, box})
                                              : Make(Technique::LockedCandidates, {box, line});
                    p.digits = 1u << d;
                    Keep(g, p, out);
                }
            }
        }
    }
}

void NakedSubsets(const Grid& g, int n, std::vector<Pattern>& out) {
    const Technique t = n == 2 ? Technique::NakedPair : Technique::NakedTriple;
    for (int h : HouseOrder) {
        int cells[9];
        int count = 0;
        for (int cell : Table.cellsOf[h]) {
            const int size = Size(CandidatesOf(g, cell));
            if (size >= 2 && size <= n)
                cells[count++] = cell;
        }
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                const Cells two = Cells::Of(cells[i]) | Cells::Of(cells[j]);
                if (n == 2) {
                    Pattern p = Make(t, {h});
                    p.cells = two;
                    Keep(g, p, out);
                    continue;
                }
                for (int k = j + 1; k < count; ++k) {
                    Pattern p = Make(t, {h});
                    p.cells = two | Cells::Of(cells[k]);
                    Keep(g, p, out);
                }
            }
    }
}

void HiddenSubsets(const Grid& g, int n, std::vector<Pattern>& out) {
    const Technique t = n == 2 ? Technique::HiddenPair : Technique::HiddenTriple;
    for (int h : HouseOrder) {
        int digits[9];
        int count = 0;
        for (int d = 0; d < 9; ++d) {
            const int places = (Places(g, d) & Table.house[h]).Count();
            if ((g.placedIn[d] >> h & 1) == 0 && places >= 2 && places <= n)
                digits[count++] = d;
        }
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                const unsigned two = (1u << digits[i]) | (1u << digits[j]);
                if (n == 2) {
                    Pattern p = Make(t, {h});
                    p.digits = two;
                    Keep(g, p, out);
                    continue;
                }
                for (int k = j + 1; k < count; ++k) {
                    Pattern p = Make(t, {h});
                    p.digits = two | (1u << digits[k]);
                    Keep(g, p, out);
                }
            }
    }
}

void XWings(const Grid& g, std::vector<Pattern>& out) {
    for (int d = 0; d < 9; ++d) {
        for (int rows = 1; rows >= 0; --rows) {
            // Base lines rows (cover columns), then the other way round.
            const int baseFirst = rows != 0 ? 0 : 9, coverFirst = rows != 0 ? 9 : 0;
            for (int a = 0; a < 9; ++a) {
                const Cells inA = Places(g, d) & Table.house[baseFirst + a];
                if (inA.Count() != 2)
                    continue;
                Cells s = inA;
                const int c1 = s.PopFirst(), c2 = s.PopFirst();
                // The crossing lines through the two places.
                const int x1 = rows != 0 ? detail::ColumnOf(c1) : detail::RowOf(c1);
                const int x2 = rows != 0 ? detail::ColumnOf(c2) : detail::RowOf(c2);
                for (int b = a + 1; b < 9; ++b) {
                    Pattern p = Make(Technique::XWing,
                                     {baseFirst + a, baseFirst + b, coverFirst + x1, coverFirst + x2});
                    p.digits = 1u << d;
                    if ((Places(g, d) & Table.house[baseFirst + b]).Count() == 2)
                        Keep(g, p, out);
                }
            }
        }
    }
}

// The house two cells share, the box first.
int SharedHouse(int a, int b) {
    const std::uint32_t both = Table.housesOf[a] & Table.housesOf[b];
    return (both >> 18) != 0 ? 18 + std::countr_zero(both >> 18) : std::countr_zero(both);
}

void XYWings(const Grid& g, std::vector<Pattern>& out) {
    for (int pivot : ReadingOrder) {
        const DigitSet ab = CandidatesOf(g, pivot);
        if (Size(ab) != 2)
            continue;
        for (Cells s1 = Table.peers[pivot] & g.open; !s1.Empty();) {
            const int one = s1.PopFirst();
            const DigitSet ac = CandidatesOf(g, one);
            if (Size(ac) != 2 || Size(ac & ab) != 1)
                continue;
            for (Cells s2 = Table.peers[pivot] & g.open; !s2.Empty();) {
                const int other = s2.PopFirst();
                const DigitSet bc = CandidatesOf(g, other);
                // Each wing once: the pincer holding the pivot's lower digit first.
                if (Size(bc) != 2 || Size(bc & ab) != 1 || (bc & ab) == (ac & ab) || (ac & ab) > (bc & ab))
                    continue;
                Pattern p = Make(Technique::XYWing, {SharedHouse(pivot, one), SharedHouse(pivot, other)});
                p.wing = {pivot, one, other};
                Keep(g, p, out);
            }
        }
    }
}

constexpr Technique EliminationOrder[] = {
    Technique::LockedCandidates, Technique::NakedPair,    Technique::XWing, Technique::HiddenPair,
    Technique::NakedTriple,      Technique::HiddenTriple, Technique::XYWing};

std::vector<Pattern> Find(const Grid& g, Technique t) {
    std::vector<Pattern> out;
    switch (t) {
    case Technique::LockedCandidates:
        LockedCandidates(g, out);
        break;
    case Technique::NakedPair:
        NakedSubsets(g, 2, out);
        break;
    case Technique::NakedTriple:
        NakedSubsets(g, 3, out);
        break;
    case Technique::HiddenPair:
        HiddenSubsets(g, 2, out);
        break;
    case Technique::HiddenTriple:
        HiddenSubsets(g, 3, out);
        break;
    case Technique::XWing:
        XWings(g, out);
        break;
    case Technique::XYWing:
        XYWings(g, out);
        break;
    default:
        break;
    }
    return out;
}

// Makes the eliminations again from the start, each checked on the grid as the earlier ones left
// it; true when they all stand and the placement then follows. The patterns are settled anew.
bool Replay(const Grid& start, std::vector<Pattern>& made, const Placement& target) {
    Grid g = start;
    for (Pattern& p : made) {
        if (!Settle(g, p))
            return false;
        Apply(g, p);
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
        if (m.technique == Technique::XYWing)
            e.cells.assign(m.wing.begin(), m.wing.end());
        else
            e.cells = CellList(m.cells);
        e.digits = static_cast<DigitSet>(m.digits);
        e.removedFrom = CellList(m.removedFrom);
        e.removed = static_cast<DigitSet>(m.removed);
        r.step.eliminations.push_back(std::move(e));
    }
    return r;
}

// The candidates, one set of digits a cell, that must be gone from the grid for the pattern to
// stand on the grid as it was before it (or for the placement to follow).
using Absent = std::array<unsigned, 81>;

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
        digitOutside(p.cells, ~p.digits & 0x1FFu);
        break;
    case Technique::HiddenPair:
    case Technique::HiddenTriple:
        digitOutside(Table.house[p.houses[0]] & ~p.cells, p.digits);
        break;
    case Technique::XWing:
        digitOutside((Table.house[p.houses[0]] | Table.house[p.houses[1]]) &
                         ~(Table.house[p.houses[2]] | Table.house[p.houses[3]]),
                     p.digits);
        break;
    case Technique::XYWing:
        // Each of the three cells holds its two digits and no other.
        for (int cell : p.wing)
            absent[static_cast<std::size_t>(cell)] |= ~CandidatesOf(before, cell) & 0x1FFu;
        break;
    default:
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

// Keeps of the chain only what the placement needs, worked out backwards from it: the eliminations
// that took away a candidate the placement needs gone, then those that took away one that a kept
// elimination's pattern needs gone, and so on to the first. Each candidate is taken away once in
// the chain, so each need has one maker. A chain made simplest first can hold a step that a later
// one made pointless, whatever its place, so a last pass drops any one the rest can do without.
void Prune(const Grid& start, std::vector<Pattern>& made, const Placement& target) {
    // Which elimination of the chain took each candidate away.
    std::array<std::array<signed char, 9>, 81> madeBy{};
    for (auto& cell : madeBy)
        cell.fill(-1);
    std::vector<Absent> needs(made.size(), Absent{});
    Grid g = start;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Grid before = g;
        AddNeeds(before, made[i], needs[i]);
        Apply(g, made[i]);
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
std::optional<Placement> SingleAfterEliminations(const Grid& start, std::vector<Pattern>& made) {
    Grid g = start;
    for (;;) {
        std::optional<Pattern> simplest;
        for (Technique t : EliminationOrder) {
            for (const Pattern& p : Find(g, t)) {
                Grid next = g;
                Apply(next, p);
                if (const auto single = FindSingle(next)) {
                    made.push_back(p);
                    return single;
                }
                if (!simplest)
                    simplest = p;
            }
        }
        if (!simplest)
            return std::nullopt;
        Apply(g, *simplest);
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
    if (const auto single = FindSingle(start))
        return Found(*single, {});

    std::vector<Pattern> made;
    if (const auto single = SingleAfterEliminations(start, made)) {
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
        std::optional<Placement> single = FindSingle(digits);
        if (!single) {
            made.clear();
            single = SingleAfterEliminations(digits, made);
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

Rating RateBoard(const Digits& board, bool uniqueKnown, double ceiling) {
    (void)uniqueKnown;
    Rating rating;
    Grid g;
    if (!g.Load(board))
        return rating;
    // Takes the step of the given rating, or says to stop when it is above the ceiling.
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
    while (!g.open.Empty()) {
        // Singles, the simplest first: a digit with one place in a box, in a line, a cell with one
        // candidate. A cell without any, or a digit without a place, leaves the board unsolved.
        std::optional<Placement> single;
        for (int pass = 0; pass < 2 && !single; ++pass)
            for (int h : HouseOrder) {
                if ((h >= 18) != (pass == 0))
                    continue;
                for (int d = 0; d < 9 && !single; ++d) {
                    if ((g.placedIn[d] >> h & 1) != 0)
                        continue;
                    const Cells where = Places(g, d) & Table.house[h];
                    if (where.Empty())
                        return rating;
                    if (where.Single())
                        single = Placement{where.First(), d + 1, Technique::HiddenSingle, h};
                }
                if (single)
                    break;
            }
        if (!single)
            for (int cell : ReadingOrder) {
                const DigitSet c = CandidatesOf(g, cell);
                if (g.open.Has(cell) && c == 0)
                    return rating;
                if (Size(c) == 1) {
                    single = Placement{cell, std::countr_zero(c) + 1, Technique::NakedSingle, -1};
                    break;
                }
            }
        if (single) {
            const double score = single->kind == Technique::HiddenSingle
                                     ? LadderRating(Technique::HiddenSingle, HouseOf(single->house).kind)
                                     : LadderRating(Technique::NakedSingle);
            if (!take(score, single->kind))
                return rating;
            g.Place(single->cell, single->digit - 1);
            continue;
        }
        bool made = false;
        for (Technique t : EliminationOrder) {
            const std::vector<Pattern> found = Find(g, t);
            if (found.empty())
                continue;
            const Pattern& p = found.front();
            const House::Kind kind =
                t == Technique::LockedCandidates ? HouseOf(p.houses[0]).kind : House::Kind::Box;
            if (!take(LadderRating(t, kind), t))
                return rating;
            Apply(g, p);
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
