#!/usr/bin/env python3
"""The command line of the built game: puzzles printed without a window, read back and checked by a
solver of this script's own; the same seed gives the same lines; bad arguments and refused puzzle
texts end with status 2, a reason on standard error and nothing on standard output.

    commandline_test.py --exe path/to/kalvo
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from sudoku import count_solutions  # noqa: E402

# The level's range of givens, as the level box draws them.
LEVELS = [("学前", 45, 48), ("小学", 39, 43), ("中学", 34, 36), ("大学", 29, 33), ("博士", 24, 26), ("博士后", 19, 23)]


def run(exe, *args):
    # No display at all: printing puzzles must not open a window or need a window system.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    return subprocess.run([exe, *args], capture_output=True, env=env, timeout=120)


def board(line):
    assert len(line) == 81 and all(ch in ".123456789" for ch in line), line
    return [0 if ch == "." else int(ch) for ch in line]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    exe = ap.parse_args().exe
    failures = []

    def check(cond, what):
        if not cond:
            failures.append(what)

    for number, (name, low, high) in enumerate(LEVELS, start=1):
        for level in (name, str(number)):
            for unique in (False, True):
                args = ["--generate", "12", "--level", level, "--seed", "42"] + (["--unique"] if unique else [])
                r = run(exe, *args)
                check(r.returncode == 0 and r.stderr == b"", f"{args}: status {r.returncode} {r.stderr!r}")
                lines = r.stdout.decode().splitlines()
                check(len(lines) == 12, f"{args}: {len(lines)} lines")
                for line in lines:
                    cells = board(line)
                    givens = sum(1 for v in cells if v)
                    if unique:
                        # The drawn number, and one solution.
                        check(low <= givens <= high and count_solutions(cells) == 1, f"{args}: {line} ({givens} givens)")
                    else:
                        check(low <= givens <= high and count_solutions(cells, 1) == 1, f"{args}: {line}")
                again = run(exe, *args)
                check(again.stdout == r.stdout, f"{args}: the same seed gave other puzzles")

    r = run(exe, "--generate", "3")
    check(r.returncode == 0 and len(r.stdout.decode().splitlines()) == 3, "--generate 3 at the start level")

    r = run(exe, "--help")
    text = r.stdout.decode()
    check(r.returncode == 0 and all(o in text for o in ("--generate", "--level", "--unique", "--puzzle")),
          "--help lists the options")

    bad = [
        ["--generate"],
        ["--generate", "0"],
        ["--generate", "-1"],
        ["--generate", "x"],
        ["--generate", "3", "--level", "7"],
        ["--generate", "3", "--level", "硕士"],
        ["--generate", "3", "--level"],
        ["--generate", "3", "--seed", "-5"],
        ["--generate", "3", "--frobnicate"],
        ["--generate", "3", "--generate", "4"],
        ["--unique"],
        ["--level", "3"],
        ["--puzzle"],
        ["--puzzle", "123"],
        ["--puzzle", "q" * 81],  # a letter that stands for no cell
        ["--puzzle", "11" + "." * 79],  # two 1s in the top row
        ["--puzzle", "." * 81, "--generate", "2"],
    ]
    for args in bad:
        r = run(exe, *args)
        check(r.returncode == 2 and r.stdout == b"" and r.stderr.strip() != b"",
              f"{args}: status {r.returncode}, out {r.stdout!r}, err {r.stderr!r}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
