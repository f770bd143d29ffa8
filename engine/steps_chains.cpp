// Chains: candidates joined by strong links (of two, one is true) and weak links (of two, at most one
// is true) in turn. From a first candidate taken to be false the links lead to a last one that is
// then true, so one of the two ends is true, and what sees both cannot be. Skyscraper and
// Two-String Kite are the shortest chains over one digit; simple colouring follows one digit's
// strong links through a whole cluster; X-chains, XY-chains and alternating inference chains are
// looked for breadth first, so the shortest comes first.
#include "engine/stepfinders.h"

#include <algorithm>

namespace kalvo::solver::detail {

namespace {

// Of two candidates, one is true: the digit's only two places in a house, or a cell's only two digits.
bool StrongInHouse(const Grid& g, int d, int house, int a, int b) {
    return (Places(g, d) & Table.house[house]) == (Cells::Of(a) | Cells::Of(b)) && a != b;
}
bool StrongInCell(const Grid& g, int cell, int d, int e) {
    return d != e && CandidatesOf(g, cell) == DigitSet((1u << d) | (1u << e));
}

// What the ends of a chain rule out: with one digit, that digit where both ends are seen; with two
// digits in cells that see each other, the last end's digit in the first end's cell; with two
// digits of one cell, that cell's other digits.
void EndRemovals(const Grid& g, int firstCell, int firstDigit, int lastCell, int lastDigit, Cells& from,
                 unsigned& removed) {
    from = {};
    removed = 0;
    if (firstDigit == lastDigit) {
        if (firstCell == lastCell)
            return;
        from = Places(g, firstDigit) & Table.peers[firstCell] & Table.peers[lastCell];
        removed = 1u << firstDigit;
    } else if (firstCell == lastCell) {
        removed = CandidatesOf(g, firstCell) & ~((1u << firstDigit) | (1u << lastDigit));
        if (removed != 0)
            from = Cells::Of(firstCell);
    } else if (Sees(firstCell, lastCell) && (CandidatesOf(g, firstCell) >> lastDigit & 1) != 0) {
        from = Cells::Of(firstCell);
        removed = 1u << lastDigit;
    }
    if (from.Empty())
        removed = 0;
}

// A digit's strong links: the houses where it has exactly two places.
struct Conjugate {
    int a, b, house;
};

int Conjugates(const Grid& g, int d, Conjugate* out) {
    int count = 0;
    for (int h : HouseOrder) {
        Cells where = Places(g, d) & Table.house[h];
        if (where.Count() != 2)
            continue;
        const int a = where.PopFirst(), b = where.PopFirst();
        out[count++] = {a, b, h};
    }
    return count;
}

bool IsLine(int house) {
    return house < 18;
}

// The colours of the cluster of d's strong links around anchor: same (the anchor's colour) and
// other. via, when given, gets for each coloured cell but the anchor the house of the link it was
// reached by.
void Colour(const Grid& g, int d, int anchor, Cells& same, Cells& other, std::array<int, 81>* via = nullptr) {
    same = Cells::Of(anchor);
    other = {};
    int queue[81];
    int head = 0, tail = 0;
    queue[tail++] = anchor;
    const Cells places = Places(g, d);
    while (head < tail) {
        const int cell = queue[head++];
        const bool inSame = same.Has(cell);
        for (std::uint32_t hs = Table.housesOf[cell]; hs != 0; hs &= hs - 1) {
            const int h = std::countr_zero(hs);
            const Cells where = places & Table.house[h];
            if (where.Count() != 2)
                continue;
            const int next = (where & ~Cells::Of(cell)).First();
            if (same.Has(next) || other.Has(next))
                continue;
            (inSame ? other : same) |= Cells::Of(next);
            if (via != nullptr)
                (*via)[static_cast<std::size_t>(next)] = h;
            queue[tail++] = next;
        }
    }
}

Cells SeenByAny(Cells cells) {
    Cells seen;
    for (Cells s = cells; !s.Empty();)
        seen |= Table.peers[s.PopFirst()];
    return seen;
}

} // namespace

bool SettleChain(const Grid& g, Pattern& p) {
    const int n = p.chainLength;
    if (n < 2 || n % 2 != 0)
        return false;
    p.cells = {};
    p.digits = 0;
    for (int i = 0; i < n; ++i) {
        const ChainNode& node = p.chain[static_cast<std::size_t>(i)];
        if ((CandidatesOf(g, node.cell) >> node.digit & 1) == 0)
            return false;
        p.cells |= Cells::Of(node.cell);
        p.digits |= 1u << node.digit;
        if (i == 0)
            continue;
        const ChainNode& prev = p.chain[static_cast<std::size_t>(i - 1)];
        const bool strong = i % 2 == 1;
        if (node.house < 0) {
            if (node.cell != prev.cell || node.digit == prev.digit ||
                (strong && !StrongInCell(g, node.cell, prev.digit, node.digit)))
                return false;
        } else {
            if (node.digit != prev.digit || node.cell == prev.cell ||
                !Table.house[node.house].Has(node.cell) || !Table.house[node.house].Has(prev.cell) ||
                (strong && !StrongInHouse(g, node.digit, node.house, prev.cell, node.cell)))
                return false;
        }
    }
    const ChainNode& first = p.chain[0];
    const ChainNode& last = p.chain[static_cast<std::size_t>(n - 1)];
    EndRemovals(g, first.cell, first.digit, last.cell, last.digit, p.removedFrom, p.removed);
    return true;
}

void NeedsOfChain(const Grid&, const Pattern& p, Absent& absent) {
    // Each strong link needs the rest of its house (or cell) without the digit (or other digits).
    for (int i = 1; i < p.chainLength; i += 2) {
        const ChainNode& node = p.chain[static_cast<std::size_t>(i)];
        const ChainNode& prev = p.chain[static_cast<std::size_t>(i - 1)];
        if (node.house < 0) {
            absent[static_cast<std::size_t>(node.cell)] |=
                ~((1u << node.digit) | (1u << prev.digit)) & 0x1FFu;
        } else {
            for (Cells s = Table.house[node.house] & ~Cells::Of(node.cell) & ~Cells::Of(prev.cell);
                 !s.Empty();)
                absent[static_cast<std::size_t>(s.PopFirst())] |= 1u << node.digit;
        }
    }
}

void FindTurbots(const Grid& g, Technique t, Finds& out) {
    Conjugate links[27];
    for (int d = 0; d < 9; ++d) {
        const int count = Conjugates(g, d, links);
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                const Conjugate &one = links[i], &two = links[j];
                if (t == Technique::Skyscraper
                        ? !(IsLine(one.house) && IsLine(two.house) && (one.house < 9) == (two.house < 9))
                        : !(IsLine(one.house) && IsLine(two.house) && (one.house < 9) != (two.house < 9)))
                    continue;
                for (int k = 0; k < 4 && !out.Done(); ++k) {
                    // a1 = b1 - a2 = b2, each link either way round.
                    const int a1 = k & 1 ? one.b : one.a, b1 = k & 1 ? one.a : one.b;
                    const int a2 = k & 2 ? two.b : two.a, b2 = k & 2 ? two.a : two.b;
                    const Cells four = Cells::Of(a1) | Cells::Of(b1) | Cells::Of(a2) | Cells::Of(b2);
                    if (four.Count() != 4 || !Sees(b1, a2))
                        continue;
                    // Skyscraper: the two near ends share a crossing line; kite: they share a box.
                    int weak = -1;
                    if (t == Technique::Skyscraper) {
                        weak = one.house < 9 ? (ColumnOf(b1) == ColumnOf(a2) ? ColumnHouse(ColumnOf(b1)) : -1)
                                             : (RowOf(b1) == RowOf(a2) ? RowHouse(RowOf(b1)) : -1);
                    } else if (BoxOf(b1) == BoxOf(a2)) {
                        weak = BoxHouse(BoxOf(b1));
                    }
                    if (weak < 0 || BoxOf(a1) == BoxOf(b1) || BoxOf(a2) == BoxOf(b2))
                        continue;
                    Pattern p = Make(t, {one.house, two.house});
                    PushNode(p, a1, d, -1);
                    PushNode(p, b1, d, one.house);
                    PushNode(p, a2, d, weak);
                    PushNode(p, b2, d, two.house);
                    Keep(g, p, out);
                }
            }
    }
}

void FindColouring(const Grid& g, Finds& out) {
    for (int d = 0; d < 9 && !out.Done(); ++d) {
        Cells done;
        Conjugate links[27];
        const int count = Conjugates(g, d, links);
        for (int i = 0; i < count; ++i) {
            if (done.Has(links[i].a))
                continue;
            Cells same, other;
            Colour(g, d, links[i].a, same, other);
            done |= same | other;
            if ((same | other).Count() < 3)
                continue;
            // Two cells of one colour in a house: that colour is false. Else a cell seeing both
            // colours is not the digit.
            for (int colour = 0; colour < 2; ++colour) {
                const Cells mine = colour == 0 ? same : other;
                for (int h : HouseOrder)
                    if ((mine & Table.house[h]).Count() >= 2) {
                        Pattern p = Make(Technique::SimpleColouring, {h});
                        p.kind = 2;
                        p.digits = 1u << d;
                        p.cells = mine;
                        p.other = colour == 0 ? other : same;
                        Keep(g, p, out);
                        break;
                    }
            }
            Pattern p;
            p.technique = Technique::SimpleColouring;
            p.kind = 1;
            p.digits = 1u << d;
            p.cells = same;
            p.other = other;
            Keep(g, p, out);
        }
    }
}

bool SettleColouring(const Grid& g, Pattern& p) {
    const int d = std::countr_zero(p.digits);
    // The cluster may have lost links since it was found: its colours must still hold.
    Cells same, other;
    Colour(g, d, p.cells.First(), same, other);
    if (!(p.cells & ~same).Empty() || !(p.other & ~other).Empty())
        return false;
    if (p.kind == 2) {
        if ((p.cells & Table.house[p.houses[0]]).Count() < 2)
            return false;
        p.removedFrom = Places(g, d) & p.cells;
    } else {
        p.removedFrom = Places(g, d) & ~(p.cells | p.other) & SeenByAny(p.cells) & SeenByAny(p.other);
    }
    p.removed = p.digits;
    return true;
}

void NeedsOfColouring(const Grid& before, const Pattern& p, Absent& absent) {
    const int d = std::countr_zero(p.digits);
    const int anchor = p.cells.First();
    std::array<int, 81> via{};
    Cells same, other;
    Colour(before, d, anchor, same, other, &via);
    for (Cells s = (p.cells | p.other) & ~Cells::Of(anchor); !s.Empty();) {
        const int cell = s.PopFirst();
        const int h = via[static_cast<std::size_t>(cell)];
        for (Cells rest = Table.house[h] & ~(p.cells | p.other); !rest.Empty();)
            absent[static_cast<std::size_t>(rest.PopFirst())] |= 1u << d;
    }
}

void FindChains(const Grid& g, Technique t, Finds& out) {
    const bool houseStrong = t != Technique::XYChain, cellStrong = t != Technique::XChain;
    const bool cellWeak = t == Technique::Chain;
    // States: a candidate (cell × 9 + digit) taken as false (0) or true (1).
    constexpr int States = 81 * 9 * 2;
    std::array<int, States> seen{};
    std::array<short, States> parent{};
    std::array<signed char, States> viaHouse{};
    std::array<short, States> depth{};
    int stamp = 0;
    int best = MaxChain; // the longest chain still wanted
    std::vector<Pattern> found;
    short queue[States];

    for (int start : ReadingOrder) {
        if (!g.open.Has(start))
            continue;
        for (unsigned ds = CandidatesOf(g, start); ds != 0; ds &= ds - 1) {
            if (out.first && !found.empty())
                break;
            const int d0 = std::countr_zero(ds);
            ++stamp;
            int head = 0, tail = 0;
            const int s0 = (start * 9 + d0) * 2;
            seen[s0] = stamp;
            depth[s0] = 1;
            parent[s0] = -1;
            queue[tail++] = static_cast<short>(s0);
            int end = -1;
            Cells endFrom;
            unsigned endRemoved = 0;
            const auto reach = [&](int from, int cell, int digit, int parity, int house) {
                const int s = (cell * 9 + digit) * 2 + parity;
                if (seen[s] == stamp)
                    return;
                seen[s] = stamp;
                parent[s] = static_cast<short>(from);
                viaHouse[s] = static_cast<signed char>(house);
                depth[s] = static_cast<short>(depth[from] + 1);
                queue[tail++] = static_cast<short>(s);
            };
            while (head < tail && end < 0) {
                const int s = queue[head++];
                const int node = s / 2, cell = node / 9, digit = node % 9;
                if (depth[s] >= best)
                    break;
                if (s % 2 == 0) {
                    // False: a strong link makes its partner true.
                    const int before = tail;
                    if (houseStrong)
                        for (std::uint32_t hs = Table.housesOf[cell]; hs != 0; hs &= hs - 1) {
                            const int h = std::countr_zero(hs);
                            const Cells where = Places(g, digit) & Table.house[h];
                            if (where.Count() == 2)
                                reach(s, (where & ~Cells::Of(cell)).First(), digit, 1, h);
                        }
                    if (cellStrong) {
                        const DigitSet c = CandidatesOf(g, cell);
                        if (Size(c) == 2)
                            reach(s, cell, std::countr_zero(c & ~(1u << digit)), 1, -1);
                    }
                    for (int k = before; k < tail && end < 0; ++k) {
                        const int q = queue[k];
                        EndRemovals(g, start, d0, q / 18, (q / 2) % 9, endFrom, endRemoved);
                        if (endRemoved != 0)
                            end = q;
                    }
                } else {
                    // True: every candidate it sees is false.
                    for (Cells peers = Places(g, digit) & Table.peers[cell]; !peers.Empty();) {
                        const int other = peers.PopFirst();
                        reach(s, other, digit, 0, SharedHouse(cell, other));
                    }
                    if (cellWeak)
                        for (unsigned es = CandidatesOf(g, cell) & ~(1u << digit); es != 0; es &= es - 1)
                            reach(s, cell, std::countr_zero(es), 0, -1);
                }
            }
            if (end < 0)
                continue;
            // The path back from the end, then in order.
            int path[MaxChain];
            int length = 0;
            for (int s = end; s >= 0 && length < MaxChain; s = parent[s])
                path[length++] = s;
            Pattern p;
            p.technique = t;
            for (int i = length - 1; i >= 0; --i) {
                const int s = path[i];
                PushNode(p, s / 18, (s / 2) % 9, i == length - 1 ? -1 : viaHouse[s]);
            }
            if (Settle(g, p)) {
                best = std::min(best, length);
                found.push_back(p);
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Pattern& a, const Pattern& b) { return a.chainLength < b.chainLength; });
    for (const Pattern& p : found)
        if (!out.Done())
            out.list.push_back(p);
}

} // namespace kalvo::solver::detail
