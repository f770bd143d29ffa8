#!/usr/bin/env python3
"""The command line of the built game: puzzles printed without a window, read back and checked by a
solver of this script's own; the same seed gives the same lines; bad arguments and refused puzzle
texts end with status 2, a reason on standard error and nothing on standard output; and a table of
argument lists run by a copy of the game on the offscreen platform: its status, its output and
whether its window opened (the window's creation writes zuvo.ini beside the copy).

    commandline_test.py --exe path/to/kalvo
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from sudoku import count_solutions  # noqa: E402

# The level's range of givens, as the level box draws them.
LEVELS = [("学前", 45, 48), ("小学", 39, 43), ("中学", 34, 36), ("大学", 29, 33), ("博士", 24, 26), ("博士后", 19, 23)]


def run(exe, *args):
    # No display at all: printing puzzles must not open a window or need a window system.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    return subprocess.run([exe, *args], capture_output=True, env=env, timeout=120)


LINE = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79"
# A published puzzle with 17 givens that the techniques of the step finder do not finish.
HARD = "000000031028000000000000000000208400730000060000500000160070000000400200300000000"
WINDOW = "window"

# Argument lists as a player types them: the status they end with (WINDOW: the window opens and stays
# until the program is ended, here by the signal named last), a text standard output holds, a text
# standard error begins with.
TABLE = [
    ([], WINDOW, "", "", signal.SIGTERM),
    (["-platform", "offscreen"], WINDOW, "", "", signal.SIGHUP),
    # Opens with a box (the puzzle has several solutions), which ends with the game.
    (["--puzzle", "." * 81], WINDOW, "", "", signal.SIGTERM),
    (["--puzzle", LINE, "-style", "fusion"], WINDOW, "", ""),
    (["--puzzle=" + LINE], WINDOW, "", ""),
    (["-platform", "offscreen", "--generate", "1"], 0, ".", ""),
    (["--generate=2", "--level=6", "--seed=1"], 0, ".", ""),
    (["--version"], 0, "kalvo ", ""),
    (["--help"], 0, "--generate", ""),
    (["--version", "-v"], 2, "", "kalvo: 不认识的参数：-v"),
    (["-v"], 2, "", "kalvo: 不认识的参数：-v"),
    (["--foo"], 2, "", "kalvo: 不认识的参数：--foo"),
    (["foo"], 2, "", "kalvo: 不认识的参数：foo"),
    (["--generate=3x"], 2, "", "kalvo: --generate 后面要跟题的数目"),
    (["--puzzle", LINE, "extra"], 2, "", "kalvo: 不认识的参数：extra"),
    (["--puzzle", LINE, "--puzzle", LINE], 2, "", "kalvo: --puzzle 只能用一次"),
    (["--puzzle", ""], 2, "", "kalvo: --puzzle 后面的题目是空的。"),
    # The rating and every step, without a window: 0 when the steps reach a full board, 1 when they
    # stop (needing trial, or several solutions), 2 for a text that is no puzzle.
    (["--rate", LINE], 0, "难度 ", ""),
    (["--rate", HARD], 1, "难度超过 7.0", ""),
    (["--rate", "12345"], 2, "", "kalvo: --rate 后面的题目有 5 格"),
    (["--explain", LINE], 0, "第1步：", ""),
    (["--explain=" + HARD], 1, "要用更难的技巧或者试填", ""),
    (["--explain", "." * 81], 1, "有多个解", ""),
    (["--explain", ""], 2, "", "kalvo: --explain 后面的题目是空的。"),
]


def run_copy(folder, args, end=signal.SIGTERM):
    """Runs the copy of the game in folder on the offscreen platform. Gives its status (WINDOW when
    the window opened; the program is then ended by the signal end, as a logout ends it), the status
    it ended with and its output."""
    exe = os.path.join(folder, "kalvo")
    zuvo = os.path.join(folder, "zuvo.ini")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    proc = subprocess.Popen([exe, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    # Either the program ends, or its window is made: wait for whichever comes, with room for a
    # loaded machine.
    deadline = time.monotonic() + 120
    while proc.poll() is None and not os.path.exists(zuvo) and time.monotonic() < deadline:
        time.sleep(0.05)
    status = proc.poll()
    opened = status is None and os.path.exists(zuvo)
    if status is None:
        proc.send_signal(end)
    out, err = proc.communicate(timeout=120)
    if opened:
        status = WINDOW
    return status, proc.returncode, out.decode(), err.decode()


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
        ["--resume", "--puzzle", "." * 81],
        ["--record", "--generate", "2"],
        ["--record", "--resume"],
    ]
    for args in bad:
        r = run(exe, *args)
        check(r.returncode == 2 and r.stdout == b"" and r.stderr.strip() != b"",
              f"{args}: status {r.returncode}, out {r.stdout!r}, err {r.stderr!r}")

    # --resume and --record on a copy of the game in a folder of its own, where its files live; neither
    # needs a display to refuse or to print.
    with tempfile.TemporaryDirectory() as work:
        copy = shutil.copy2(exe, os.path.join(work, "kalvo"))
        kept = os.path.join(work, "kvjixu.ini")
        for content, words in ((None, "没有保存下来的未完成游戏"), (b"[kvjixu]\r\nshuju=1\r\n", "已损坏"),
                               (b"[kvjixu]\r\n", "没有保存下来的未完成游戏")):
            if content is not None:
                with open(kept, "wb") as f:
                    f.write(content)
            r = run(copy, "--resume")
            check(r.returncode == 2 and r.stdout == b"" and words in r.stderr.decode(),
                  f"--resume with {content!r}: status {r.returncode}, err {r.stderr.decode()!r}")
        r = run(copy, "--record")
        lines = r.stdout.decode().splitlines()
        check(r.returncode == 0 and len(lines) == 7 and all(line.endswith("还没有完成的游戏") for line in lines[1:]),
              f"--record without a record: status {r.returncode}, out {r.stdout.decode()!r}")
        with open(os.path.join(work, "kvjilu.txt"), "wb") as f:
            f.write(b"# record\n2025-05-01T20:15:07\t5\tunique\t754\t-\nbroken line\n")
        r = run(copy, "--record")
        out = r.stdout.decode()
        check(r.returncode == 0 and "博士：完成1局，不用提示最快12分34秒（2025-05-01），平均12分34秒" in out
              and "1行已损坏" in out, f"--record with one game and a damaged line: {out!r}")

    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(exe, os.path.join(folder, "kalvo"))
        zuvo = os.path.join(folder, "zuvo.ini")
        for args, status, out, err, *end in TABLE:
            got, code, got_out, got_err = run_copy(folder, args, *end)
            what = f"{args}: status {got} ({code}), out {got_out[:200]!r}, err {got_err[:300]!r}"
            check(got == status, what)
            check(out in got_out if out else got_out == "", what)
            check(got_err.startswith(err) if err else "kalvo:" not in got_err, what)
            print(f"{args!r:.60} -> {got}")
            if got == WINDOW:
                # Ended as a window close ends it: status 0 and the template library deleted.
                check(code == 0 and not os.path.exists(zuvo), f"{args}: ended by {end} with {code}")
            if os.path.exists(zuvo):
                os.remove(zuvo)

    with open("/dev/full", "w") as full:
        for args in (["--help"], ["--version"], ["--generate", "2"]):
            r = subprocess.run([exe, *args], stdout=full, stderr=subprocess.PIPE, timeout=120)
            check(r.returncode == 1, f"{args} into a full disk: status {r.returncode}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
