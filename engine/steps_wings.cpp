// Wings: a pivot and two pincers among its peers (XY-Wing, XYZ-Wing), and two cells with the same two
// candidates joined through a line where one of them has two places (W-Wing, kept as a chain).
#include "engine/stepfinders.h"

namespace kalvo::solver::detail {

namespace {

// The wings of one kind around a pivot of pivotSize candidates: each pincer holds two candidates,
// one of them the third digit (in the pivot too for an XYZ-Wing), the other one of the pivot's.
void FindWings(const Grid& g, Technique t, Finds& out) {
    const int pivotSize = t == Technique::XYWing ? 2 : 3;
    for (int pivot : ReadingOrder) {
        const DigitSet pivotSet = CandidatesOf(g, pivot);
        if (Size(pivotSet) != pivotSize)
            continue;
        for (Cells s1 = Table.peers[pivot] & g.open; !s1.Empty();) {
            const int one = s1.PopFirst();
            const DigitSet ac = CandidatesOf(g, one);
            if (Size(ac) != 2 || Size(ac & pivotSet) != pivotSize - 1)
                continue;
            for (Cells s2 = Table.peers[pivot] & g.open; !s2.Empty() && !out.Done();) {
                const int other = s2.PopFirst();
                const DigitSet bc = CandidatesOf(g, other);
                // Each wing once: the pincer holding the pivot's lower digit first.
                if (Size(bc) != 2 || Size(bc & pivotSet) != pivotSize - 1 || bc == ac)
                    continue;
                const unsigned a = ac & pivotSet & ~bc, b = bc & pivotSet & ~ac;
                if (Size(a) != 1 || Size(b) != 1 || a > b)
                    continue;
                Pattern p = Make(t, {SharedHouse(pivot, one), SharedHouse(pivot, other)});
                p.wing = {pivot, one, other, 0};
                Keep(g, p, out);
            }
        }
    }
}

} // namespace

void FindXYWings(const Grid& g, Finds& out) {
    FindWings(g, Technique::XYWing, out);
}

void FindXYZWings(const Grid& g, Finds& out) {
    FindWings(g, Technique::XYZWing, out);
}

bool SettleWing(const Grid& g, Pattern& p) {
    // XY-Wing: the pivot holds a or b; one pincer a or c, the other b or c. Whichever the pivot
    // takes, a pincer holds c: c leaves every cell that sees both pincers. XYZ-Wing: the pivot also
    // may hold c, so c leaves every cell that sees all three.
    const bool xyz = p.technique == Technique::XYZWing;
    const int pivot = p.wing[0], one = p.wing[1], other = p.wing[2];
    const DigitSet pivotSet = CandidatesOf(g, pivot), ac = CandidatesOf(g, one), bc = CandidatesOf(g, other);
    if (Size(pivotSet) != (xyz ? 3 : 2) || Size(ac) != 2 || Size(bc) != 2 || !Sees(pivot, one) ||
        !Sees(pivot, other))
        return false;
    const unsigned c = ac & bc;
    if (Size(c) != 1 || ac == bc || (ac & ~pivotSet & ~c) != 0 || (bc & ~pivotSet & ~c) != 0)
        return false;
    if (xyz ? (c & pivotSet) == 0 || (ac | bc) != pivotSet : (c & pivotSet) != 0 || (ac & bc & pivotSet) != 0)
        return false;
    p.cells = Cells::Of(pivot) | Cells::Of(one) | Cells::Of(other);
    p.digits = pivotSet | c;
    Cells seen = Table.peers[one] & Table.peers[other];
    if (xyz)
        seen &= Table.peers[pivot];
    p.removedFrom = Places(g, std::countr_zero(c)) & seen;
    p.removed = c;
    return true;
}

void NeedsOfWing(const Grid& before, const Pattern& p, Absent& absent) {
    // Each of the three cells holds its digits and no other.
    for (int i = 0; i < 3; ++i) {
        const int cell = p.wing[static_cast<std::size_t>(i)];
        absent[static_cast<std::size_t>(cell)] |= ~CandidatesOf(before, cell) & 0x1FFu;
    }
}

void FindWWings(const Grid& g, Finds& out) {
    int pairs[81];
    int count = 0;
    for (int cell : ReadingOrder)
        if (Size(CandidatesOf(g, cell)) == 2)
            pairs[count++] = cell;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const int c1 = pairs[i], c2 = pairs[j];
            const DigitSet both = CandidatesOf(g, c1);
            if (CandidatesOf(g, c2) != both || Sees(c1, c2))
                continue;
            // x joins them: where c1 is not y it is x, so a line's other place of x is not, so that
            // line's x is at its place seen by c2, so c2 is not x but y. One of the two is y.
            for (unsigned xs = both; xs != 0; xs &= xs - 1) {
                const int x = std::countr_zero(xs), y = std::countr_zero(both & ~(1u << x));
                for (int h : HouseOrder) {
                    const Cells where = Places(g, x) & Table.house[h];
                    if (where.Count() != 2 || where.Has(c1) || where.Has(c2))
                        continue;
                    Cells s = where;
                    int u = s.PopFirst(), v = s.PopFirst();
                    if (!(Sees(u, c1) && Sees(v, c2)))
                        std::swap(u, v);
                    if (!(Sees(u, c1) && Sees(v, c2)) || out.Done())
                        continue;
                    Pattern p = Make(Technique::WWing, {h});
                    PushNode(p, c1, y, -1);
                    PushNode(p, c1, x, -1);
                    PushNode(p, u, x, SharedHouse(c1, u));
                    PushNode(p, v, x, h);
                    PushNode(p, c2, x, SharedHouse(v, c2));
                    PushNode(p, c2, y, -1);
                    Keep(g, p, out);
                }
            }
        }
}

} // namespace kalvo::solver::detail
