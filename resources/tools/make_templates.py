#!/usr/bin/env python3
"""Writes resources/zuvo.ini, the template library: 95 distinct valid grids in column-first order.

Keys 1 and 95 are fixed grids; the 93 between are made from grid 1 by relabelling the digits and
permuting rows within bands, bands, columns within stacks and stacks, with a fixed seed so the
file is the same on every run.
"""
import pathlib
import random

GRID_1 = "589671234714253689362849751846395127125467893973128465637512948298734516451986372"
GRID_95 = "615293874327854691849716523756138249483972165291645738538427916974561382162389457"


def cell(text, col, row):
    return text[col * 9 + row]


def valid(text):
    if len(text) != 81 or any(c not in "123456789" for c in text):
        return False
    full = set("123456789")
    for i in range(9):
        if {cell(text, i, r) for r in range(9)} != full:
            return False
        if {cell(text, c, i) for c in range(9)} != full:
            return False
        bc, br = 3 * (i // 3), 3 * (i % 3)
        if {cell(text, bc + c, br + r) for c in range(3) for r in range(3)} != full:
            return False
    return True


def line_permutation(rng):
    groups = [0, 1, 2]
    rng.shuffle(groups)
    order = []
    for g in groups:
        inner = [0, 1, 2]
        rng.shuffle(inner)
        order += [3 * g + i for i in inner]
    return order


def shuffled(text, rng):
    digits = list("123456789")
    rng.shuffle(digits)
    relabel = dict(zip("123456789", digits))
    cols, rows = line_permutation(rng), line_permutation(rng)
    return "".join(relabel[cell(text, cols[c], rows[r])] for c in range(9) for r in range(9))


def main():
    rng = random.Random(20261215)
    grids = [GRID_1]
    seen = {GRID_1, GRID_95}
    while len(grids) < 94:
        g = shuffled(GRID_1, rng)
        if g not in seen:
            seen.add(g)
            grids.append(g)
    grids.append(GRID_95)
    assert all(valid(g) for g in grids) and len(set(grids)) == 95
    lines = ["[moban]"] + [f"{k}={g}" for k, g in enumerate(grids, start=1)] + ["[game]", "bianhao=95"]
    data = ("\r\n".join(lines) + "\r\n").encode("ascii")
    assert len(data) == 8190 and len(lines) == 98
    out = pathlib.Path(__file__).resolve().parent.parent / "zuvo.ini"
    out.write_bytes(data)


if __name__ == "__main__":
    main()
