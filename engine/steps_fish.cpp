// Fish: in n lines a digit's places lie in the same n crossing lines, so those crossing lines get the
// digit in these n lines and nowhere else. X-Wing (n = 2), Swordfish (3), Jellyfish (4).
#include "engine/stepfinders.h"

namespace kalvo::solver::detail {

namespace {

Technique FishOf(int n) {
    return n == 2 ? Technique::XWing : n == 3 ? Technique::Swordfish : Technique::Jellyfish;
}

// The crossing lines (0 to 8) where the digit may go within a line, as bits.
unsigned Crossings(const Grid& g, int d, int line) {
    unsigned set = 0;
    for (Cells s = Places(g, d) & Table.house[line]; !s.Empty();) {
        const int cell = s.PopFirst();
        set |= 1u << (line < 9 ? ColumnOf(cell) : RowOf(cell));
    }
    return set;
}

} // namespace

void FindFish(const Grid& g, int n, Finds& out) {
    for (int d = 0; d < 9; ++d) {
        // Base lines rows (cover columns), then the other way round.
        for (int rows = 1; rows >= 0; --rows) {
            const int baseFirst = rows != 0 ? 0 : 9, coverFirst = rows != 0 ? 9 : 0;
            int lines[9];
            unsigned crossing[9];
            int count = 0;
            for (int a = 0; a < 9; ++a) {
                const unsigned c = Crossings(g, d, baseFirst + a);
                if (Size(c) >= 2 && Size(c) <= n) {
                    lines[count] = baseFirst + a;
                    crossing[count++] = c;
                }
            }
            // Every n of them whose places span n crossing lines.
            int pick[5] = {};
            const auto choose = [&](auto&& self, int depth, int from, unsigned cover) -> void {
                if (out.Done() || Size(cover) > n)
                    return;
                if (depth == n) {
                    if (Size(cover) != n)
                        return;
                    Pattern p;
                    p.technique = FishOf(n);
                    for (int i = 0; i < n; ++i)
                        p.houses[static_cast<std::size_t>(p.houseCount++)] = lines[pick[i]];
                    for (unsigned s = cover; s != 0; s &= s - 1)
                        p.houses[static_cast<std::size_t>(p.houseCount++)] = coverFirst + std::countr_zero(s);
                    p.digits = 1u << d;
                    Keep(g, p, out);
                    return;
                }
                for (int i = from; i < count; ++i) {
                    pick[depth] = i;
                    self(self, depth + 1, i + 1, cover | crossing[i]);
                }
            };
            choose(choose, 0, 0, 0u);
        }
    }
}

bool SettleFish(const Grid& g, Pattern& p) {
    const int n = p.houseCount / 2;
    const int d = std::countr_zero(p.digits);
    Cells base, cover;
    for (int i = 0; i < n; ++i) {
        base |= Table.house[p.houses[static_cast<std::size_t>(i)]];
        cover |= Table.house[p.houses[static_cast<std::size_t>(n + i)]];
    }
    for (int i = 0; i < n; ++i) {
        const Cells inLine = Places(g, d) & Table.house[p.houses[static_cast<std::size_t>(i)]];
        if (inLine.Empty() || !(inLine & ~cover).Empty())
            return false;
    }
    p.cells = Places(g, d) & base;
    p.removedFrom = Places(g, d) & cover & ~base;
    p.removed = p.digits;
    return true;
}

void NeedsOfFish(const Pattern& p, Absent& absent) {
    const int n = p.houseCount / 2;
    Cells base, cover;
    for (int i = 0; i < n; ++i) {
        base |= Table.house[p.houses[static_cast<std::size_t>(i)]];
        cover |= Table.house[p.houses[static_cast<std::size_t>(n + i)]];
    }
    for (Cells s = base & ~cover; !s.Empty();)
        absent[static_cast<std::size_t>(s.PopFirst())] |= p.digits;
}

} // namespace kalvo::solver::detail
