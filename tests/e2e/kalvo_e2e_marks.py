#!/usr/bin/env python3
"""Pencil marks in a real window, from the keys as a player presses them.

On X11 (Xvfb, openbox, xdotool) or on Wayland (weston nested in Xvfb, as kalvo_e2e_wayland.py):
a new game (Ctrl+N); Ctrl+1 ... Ctrl+9 put all nine marks into one empty cell and eight into
another, the 5 left out, each small in its own place and nothing typed; a 5 committed in the row
of the first cell takes its 5 away and leaves the rest; Ctrl+Z brings it back with the digit; F8
tints the 5s and Shift+F7 clears every mark. Screenshots go to --shots; --docs also writes the
window with the marks and the tint, as the README shows it.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kalvo_e2e as e2e  # noqa: E402
from kalvo_e2e import CREAM, GRID_LEFT, GRID_TOP, PITCH, check, log, patience, wait_for  # noqa: E402

X11_TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "import")


def place_inked(game, pic, index, digit):
    """Whether the mark place of the digit in the cell shows ink of the marks' slate blue: pixels
    clearly bluer than they are red, which neither the cream, the green text nor the red text is."""
    col, row = divmod(index, 9)
    x0 = GRID_LEFT + col * PITCH + 1 + (digit - 1) % 3 * 16
    y0 = GRID_TOP + row * PITCH + 1 + (digit - 1) // 3 * 16
    x, y = game.at(x0, y0)
    s = game.scale
    return sum(1 for (r, g, b) in pic.block(x + 2 * s, y + 2 * s, 12 * s, 12 * s) if b - r > 40 and b > 100) >= 3


def marks_shown(game, index):
    pic = game.picture()
    return [d for d in range(1, 10) if place_inked(game, pic, index, d)]


def peers_of(index):
    col, row = divmod(index, 9)
    return {c * 9 + r for c in range(9) for r in range(9)
            if (c == col or r == row or (c // 3 == col // 3 and r // 3 == row // 3)) and c * 9 + r != index}


def park_pointer(game):
    """The pointer off the board, where a compositor's own pointer would cover a cell."""
    if game.window is not None:
        game.desk.xdo("mousemove", "--window", game.window, *game.at(600, 480))
    else:
        game.desk.xdo("mousemove", *game.at(600, 480))
    time.sleep(0.15)


def play(desk, game, docs):
    game.key("ctrl+n")
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()), "a new game by Ctrl+N")
    empties = [i for i in range(81) if board[i] == "empty"]
    # Two empty cells that do not see each other, and an empty cell in the first one's row (row is
    # the index modulo 9: the board's cells go column by column) that the second does not see.
    full, gap, same_row = next((f, g, r) for f in empties for g in empties for r in empties
                               if g not in peers_of(f) and g != f and r in peers_of(f) and r % 9 == f % 9
                               and r not in peers_of(g) and r != g)

    game.click(*game.cell_centre(full))
    game.key(*["ctrl+%d" % d for d in range(1, 10)])
    game.click(*game.cell_centre(gap))
    game.key(*["ctrl+%d" % d for d in range(1, 10) if d != 5])
    game.click(*game.cell_centre(same_row))
    park_pointer(game)
    wait_for(lambda: marks_shown(game, full) == list(range(1, 10)), "all nine marks in their places")
    check(marks_shown(game, gap) == [1, 2, 3, 4, 6, 7, 8, 9], "eight marks and a gap where the 5 would be")
    check(game.board()[same_row] == "empty", "Ctrl with a digit typed nothing")
    desk.shot("marks")
    log("ok: Ctrl+1 ... Ctrl+9 put marks in their places")

    # The keypad's digits with Ctrl, in a cell of its own, with Num Lock on as a player types
    # digits there. xdotool reaches a keypad digit by pressing Num Lock around it, so its release
    # comes back as the keypad's other key (Page Down for 3): the game then still takes the digit as
    # held, and the same digit with Ctrl is not pressed again here.
    pad = next(i for i in empties if i not in (full, gap, same_row))
    game.click(*game.cell_centre(pad))
    if game.window is not None:
        game.key("Num_Lock")
    game.key("ctrl+KP_3", "ctrl+KP_7")
    park_pointer(game)
    wait_for(lambda: marks_shown(game, pad) == [3, 7], "Ctrl with the keypad's 3 and 7")
    log("ok: the keypad's digits with Ctrl mark too")

    game.click(*game.cell_centre(same_row))
    game.key("5")
    game.click(*game.cell_centre(gap))
    park_pointer(game)
    wait_for(lambda: game.board()[same_row] == "picture", "the committed 5")
    wait_for(lambda: 5 not in marks_shown(game, full), "the 5 taken from the row")
    check(marks_shown(game, full) == [1, 2, 3, 4, 6, 7, 8, 9], "the other marks stay")
    desk.shot("five-committed")
    game.key("ctrl+z")
    wait_for(lambda: marks_shown(game, full) == list(range(1, 10)), "Ctrl+Z to bring the 5 back with the digit")
    check(game.board()[same_row] == "empty", "the digit went with it")
    log("ok: a committed digit takes its mark from the row, and Ctrl+Z puts it back")

    # The tint on a given digit, and the shot for the README.
    given = next(i for i in range(81) if board[i] == "picture")
    game.click(*game.cell_centre(given))
    park_pointer(game)
    centre = game.at(*game.cell_centre(given))
    before = game.picture()
    game.key("F8")
    wait_for(lambda: e2e.differs(game.picture().at(*centre), before.at(*centre)), "the tint on the selected digit")
    desk.shot("tint")
    if docs:
        if game.window is not None:
            desk.run("import", "-window", str(game.window), docs)
        else:
            x, y = game.at(0, 0)
            desk.run("import", "-window", "root", "-crop", "619x494+%d+%d" % (x, y), "+repage", docs)
        log("wrote " + docs)
    game.key("F8")

    game.key("shift+F7")
    wait_for(lambda: not marks_shown(game, full) and not marks_shown(game, gap), "Shift+F7 to clear every mark")
    game.key("ctrl+z")
    wait_for(lambda: marks_shown(game, full) == list(range(1, 10)), "Ctrl+Z to bring them all back")
    desk.shot("cleared-and-back")
    log("ok: F8 tints, Shift+F7 clears, Ctrl+Z brings the marks back")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--wayland", action="store_true", help="on weston instead of X11")
    parser.add_argument("--scale", default="1", help="QT_SCALE_FACTOR on X11 (1 or 2)")
    parser.add_argument("--docs", help="write the window with marks and the tint to this PNG")
    args = parser.parse_args()

    if args.wayland:
        import kalvo_e2e_wayland as wl
        skip = e2e.cannot_play(args.exe, wl.TOOLS, [] if wl.wayland_platform_installed() else
                               ["Qt's wayland platform (qt6-wayland)"])
    else:
        skip = e2e.cannot_play(args.exe, X11_TOOLS)
    if skip is not None:
        return skip
    docs = os.path.abspath(args.docs) if args.docs else None

    def body(desk, work):
        exe, files = e2e.copy_game(args.exe, work)
        game = (wl.WaylandGame(desk, exe, files) if args.wayland
                else e2e.Game(desk, exe, files, {"QT_SCALE_FACTOR": args.scale}))
        play(desk, game, docs)
        game.proc.terminate()
        try:
            game.proc.wait(timeout=patience(10))
        except subprocess.TimeoutExpired:
            game.proc.kill()

    if args.wayland:
        return e2e.run_play(args.shots, lambda work: wl.Weston(work, args.shots), body, prefix="kalvo-marks-")
    size = "2048x1536" if args.scale == "2" else "1024x768"
    return e2e.run_play(args.shots, lambda work: e2e.Desktop(size, work, args.shots), body,
                        prefix="kalvo-marks-")


if __name__ == "__main__":
    sys.exit(main())
