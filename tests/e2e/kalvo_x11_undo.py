#!/usr/bin/env python3
"""Kalvo in a real X window on a busy machine: undo and redo with the X server's own key repeat.

The desktop of kalvo_x11_timing.py (Xvfb, openbox, a processor load beside the game, key repeat at
660 ms and 25 a second):
  - a digit held down on an empty cell for two and a half seconds is one step: after it, one
    Ctrl+Z empties the cell (no text, no picture left behind by a repeat), and Ctrl+Y brings its
    picture back at once;
  - Ctrl+Z held down repeats: with five steps on the board, one long hold takes them all back, and
    neither the key nor its release types or commits anything; Ctrl+Shift+Z then makes one again.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import NEW_GAME, Failure, Game, check, log, wait_for, x11_main  # noqa: E402
from kalvo_x11_timing import HOLD, Load, cell_state, hold  # noqa: E402

TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "import", "xset")


def undo_redo(desk, exe, files):
    game = Game(desk, exe, files)
    desk.run("xset", "r", "rate", "660", "25", check=False)
    game.click(*NEW_GAME)
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()),
                     "the new puzzle's pictures")
    empties = [i for i in range(81) if board[i] == "empty"]
    held, typed, away = empties[0], empties[1:5], empties[-1]

    load = Load()
    try:
        hold(game, held, "7", lambda t: None)
        game.click(*game.cell_centre(away))
        wait_for(lambda: cell_state(game, held) == "picture", "the held digit's picture")

        game.key("ctrl+z")
        wait_for(lambda: cell_state(game, held) == "empty", "one Ctrl+Z to empty the held digit's cell")
        desk.shot("held-digit-undone")
        game.key("ctrl+y")
        wait_for(lambda: cell_state(game, held) == "picture", "Ctrl+Y to bring the picture back")
        log("ok: a digit held %.1f s is one step" % HOLD)

        for index, digit in zip(typed, "1234"):
            game.click(*game.cell_centre(index))
            game.key(digit)
        game.click(*game.cell_centre(away))
        wait_for(lambda: all(cell_state(game, i) == "picture" for i in typed), "four typed digits' pictures")

        desk.xdo("keydown", "ctrl")
        desk.xdo("keydown", "z")
        time.sleep(HOLD)
        desk.xdo("keyup", "z")
        desk.xdo("keyup", "ctrl")
        # The repeats queued while the key was held are handled after its release on a busy
        # machine: wait for their effect, not for a fixed time.
        try:
            wait_for(lambda: all(cell_state(game, i) == "empty" for i in [held] + typed),
                     "a held Ctrl+Z to take back all five steps")
        except Failure:
            pass  # the check below says what was left
        states = [cell_state(game, i) for i in [held] + typed]
        desk.shot("held-undo")
        log("after a held Ctrl+Z: %s" % states)
        check(states == ["empty"] * 5, "a held Ctrl+Z takes back all five steps and commits nothing")

        game.key("ctrl+shift+z")
        wait_for(lambda: cell_state(game, held) == "picture", "Ctrl+Shift+Z to make the first step again")
        check(all(cell_state(game, i) == "empty" for i in typed), "one redo makes one step")
        desk.shot("redone")
    finally:
        load.end()
    game.close_through_window_manager()


def main():
    return x11_main(__doc__, undo_redo, TOOLS)


if __name__ == "__main__":
    sys.exit(main())
