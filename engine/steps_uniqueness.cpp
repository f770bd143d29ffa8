// Unique rectangles: four cells at the corners of a rectangle over two rows, two columns and two
// boxes, each able to hold the same two digits. Were all four left with only those two, the digits
// could swap between the corners and the board would have two solutions; on a board known to have
// one, something else must go in one of them. Looked for only on such a board.
#include "engine/stepfinders.h"

namespace kalvo::solver::detail {

namespace {

// Type 1: three corners hold only a and b, so the fourth is not a or b. Type 2: two corners side by
// side hold only a and b, the other two a, b and the same third digit c, so one of those is c, and c
// leaves every cell that sees both. Type 4: two corners side by side hold only a and b, and in a
// house holding the other two, a has no other place, so one of them is a and neither is b.
bool SettleRectangle(const Grid& g, Pattern& p) {
    const unsigned ab = p.digits;
    const int f1 = p.wing[0], f2 = p.wing[1], r1 = p.wing[2], r2 = p.wing[3];
    const DigitSet c1 = CandidatesOf(g, f1), c2 = CandidatesOf(g, f2), c3 = CandidatesOf(g, r1),
                   c4 = CandidatesOf(g, r2);
    if (Size(ab) != 2 || c1 != ab || c2 != ab || (c3 & ab) != ab || (c4 & ab) != ab)
        return false;
    p.cells = Cells::Of(f1) | Cells::Of(f2) | Cells::Of(r1) | Cells::Of(r2);
    switch (p.kind) {
    case 1:
        if (c3 != ab)
            return false;
        p.removedFrom = Cells::Of(r2);
        p.removed = ab;
        return true;
    case 2: {
        const unsigned extra = c3 & ~ab;
        if (Size(extra) != 1 || c4 != c3)
            return false;
        p.removedFrom = Places(g, std::countr_zero(extra)) & Table.peers[r1] & Table.peers[r2];
        p.removed = extra;
        return true;
    }
    case 4: {
        // houses[0]: where the kept digit has only the two other places; houses[1]: the other digit.
        p.removed = 1u << p.houses[1];
        const unsigned kept = ab & ~p.removed;
        if (Size(kept) != 1 ||
            (Places(g, std::countr_zero(kept)) & Table.house[p.houses[0]]) != (Cells::Of(r1) | Cells::Of(r2)))
            return false;
        p.removedFrom = Cells::Of(r1) | Cells::Of(r2);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void FindUniqueRectangles(const Grid& g, Finds& out) {
    for (int ra = 0; ra < 9; ++ra)
        for (int rb = ra + 1; rb < 9; ++rb)
            for (int ca = 0; ca < 9; ++ca)
                for (int cb = ca + 1; cb < 9; ++cb) {
                    // Two boxes: the rows in one band or the columns in one stack, not both.
                    if ((ra / 3 == rb / 3) == (ca / 3 == cb / 3))
                        continue;
                    const int corner[4] = {ca * 9 + ra, cb * 9 + ra, ca * 9 + rb, cb * 9 + rb};
                    unsigned common = 0x1FF;
                    int pairs = 0;
                    for (int cell : corner) {
                        common &= CandidatesOf(g, cell);
                        pairs += Size(CandidatesOf(g, cell)) == 2;
                    }
                    if (Size(common) < 2 || pairs < 2)
                        continue;
                    for (unsigned s1 = common; s1 != 0; s1 &= s1 - 1)
                        for (unsigned s2 = s1 & (s1 - 1); s2 != 0; s2 &= s2 - 1) {
                            const unsigned ab = (1u << std::countr_zero(s1)) | (1u << std::countr_zero(s2));
                            int only[4], rest[4];
                            int nOnly = 0, nRest = 0;
                            for (int cell : corner)
                                (CandidatesOf(g, cell) == ab ? only[nOnly++] : rest[nRest++]) = cell;
                            if (nOnly == 3) {
                                Pattern p;
                                p.technique = Technique::UniqueRectangle;
                                p.kind = 1;
                                p.digits = ab;
                                p.wing = {only[0], only[1], only[2], rest[0]};
                                Keep(g, p, out);
                                continue;
                            }
                            // Types 2 and 4 need the two with only a and b side by side.
                            if (nOnly != 2 || SharedHouse(only[0], only[1]) < 0)
                                continue;
                            Pattern p;
                            p.technique = Technique::UniqueRectangle;
                            p.digits = ab;
                            p.wing = {only[0], only[1], rest[0], rest[1]};
                            p.kind = 2;
                            Keep(g, p, out);
                            p.kind = 4;
                            for (std::uint32_t hs = Table.housesOf[rest[0]] & Table.housesOf[rest[1]];
                                 hs != 0; hs &= hs - 1)
                                for (unsigned ks = ab; ks != 0; ks &= ks - 1) {
                                    p.houses[0] = std::countr_zero(hs);
                                    p.houses[1] = std::countr_zero(ab & ~(1u << std::countr_zero(ks)));
                                    p.houseCount = 1;
                                    Keep(g, p, out);
                                }
                        }
                }
}

bool SettleUniqueRectangle(const Grid& g, Pattern& p) {
    return SettleRectangle(g, p);
}

void NeedsOfUniqueRectangle(const Grid& before, const Pattern& p, Absent& absent) {
    // The corners keep the candidates they had; a fourth type's house keeps the digit to the two.
    absent[static_cast<std::size_t>(p.wing[0])] |= ~p.digits & 0x1FFu;
    absent[static_cast<std::size_t>(p.wing[1])] |= ~p.digits & 0x1FFu;
    if (p.kind == 1)
        absent[static_cast<std::size_t>(p.wing[2])] |= ~p.digits & 0x1FFu;
    if (p.kind == 2)
        for (int i = 2; i < 4; ++i)
            absent[static_cast<std::size_t>(p.wing[static_cast<std::size_t>(i)])] |=
                ~CandidatesOf(before, p.wing[static_cast<std::size_t>(i)]) & 0x1FFu;
    if (p.kind == 4) {
        const unsigned kept = p.digits & ~(1u << p.houses[1]);
        for (Cells s = Table.house[p.houses[0]] & ~(Cells::Of(p.wing[2]) | Cells::Of(p.wing[3])); !s.Empty();)
            absent[static_cast<std::size_t>(s.PopFirst())] |= kept;
    }
}

} // namespace kalvo::solver::detail
