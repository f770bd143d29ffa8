#!/usr/bin/env python3
"""Ctrl+U in a real X window (Xvfb, openbox, xdotool, xclip): puzzles of one solution turned on, a
new game at the hardest level has one solution (read out with Ctrl+C and solved here), the choice
is in inzuvo.ini and still on after a restart, and Ctrl+U turns it off again. The message boxes are
read with their own Ctrl+C.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import ROOM, Game, check, log, read_saves, wait_for, x11_main  # noqa: E402
from kalvo_e2e_solver import box_text, clipboard, set_clipboard  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from sudoku import board_of, count_solutions  # noqa: E402

ON = "已打开：新游戏只出唯一解的题，每一步都能推出来。"
OFF = "已关闭：新游戏按原来的方式出题，这样的题可能有多个解。"
POSTDOC = (528, 163)  # the level button "博士后", in client coordinates


def new_game_puzzle(game):
    """Ctrl+N at the hardest level, then the givens read back with Ctrl+C."""
    game.click(*POSTDOC)
    set_clipboard(game.desk, "")
    game.key("ctrl+n")
    game.key("ctrl+c")
    line = wait_for(lambda: (lambda t: t if len(t) == 81 else None)(clipboard(game.desk).strip()),
                    "the puzzle on the clipboard", timeout=ROOM)
    log("puzzle: " + line)
    return line


def play(desk, exe, files):
    game = Game(desk, exe, files)
    desk.xdo("windowactivate", "--sync", game.window)
    game.key("ctrl+u")
    check(box_text(game, "mode-on") == ON, "Ctrl+U says the mode is on")
    saves = os.path.join(files, "inzuvo.ini")
    check(read_saves(saves).get("jbcolor", {}).get("weiyijie") == "1", "the choice is in inzuvo.ini")
    line = new_game_puzzle(game)
    givens = sum(ch != "." for ch in line)
    check(givens >= 19 and count_solutions(board_of(line)) == 1, "the new game has one solution (%d givens)" % givens)
    desk.shot("one-solution-game")
    game.close_through_window_manager()

    game = Game(desk, exe, files)
    desk.xdo("windowactivate", "--sync", game.window)
    line = new_game_puzzle(game)
    check(count_solutions(board_of(line)) == 1, "after a restart the new game still has one solution")
    game.key("ctrl+u")
    check(box_text(game, "mode-off") == OFF, "Ctrl+U says the mode is off")
    check(read_saves(saves)["jbcolor"].get("weiyijie") == "0", "the choice off is in inzuvo.ini")
    time.sleep(0.2)
    game.close_through_window_manager()


def main():
    return x11_main(__doc__, play, prefix="kalvo-e2e-unique-")


if __name__ == "__main__":
    sys.exit(main())
