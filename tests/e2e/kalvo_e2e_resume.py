#!/usr/bin/env python3
"""A game that is never lost, in a real X window (Xvfb, openbox, xdotool, xclip): a new game played,
the process killed with SIGKILL between two changes, the game started again and resumed with Ctrl+O,
its time shown in the title on request, paused under its cover, finished with every digit typed, and
the record read with Ctrl+H and with `kalvo --record`. The message boxes are read with their own
Ctrl+C; the screenshots of the cover and the title are kept (--shots).

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import CREAM, NEW_GAME, Game, check, differs, log, wait_for, x11_main  # noqa: E402
from kalvo_e2e_solver import box_text  # noqa: E402

KEPT = "kvjixu.ini"
RIGHT = "真棒！你答对了  ^o^  ！！！"


def read_kept(path):
    """The kept game's section as {key: value}, or {} when there is none."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("gbk")
    except FileNotFoundError:
        return {}
    values = {}
    for line in text.split("\r\n"):
        if "=" in line and not line.startswith("["):
            key, value = line.split("=", 1)
            values[key] = value
    return values


def type_everywhere(game, digits_by_index):
    """Types each cell's digit, row by row from the top-left corner, with the arrow keys: a given cell
    keeps its digit whatever is typed."""
    keys = ["ctrl+Home"]
    for row in range(9):
        for col in range(9):
            keys.append(digits_by_index[col * 9 + row])
            if col < 8:
                keys.append("Right")
        if row < 8:
            keys += ["Down", "Home"]
    game.desk.xdo("key", "--delay", 30, *keys)
    time.sleep(0.3)


def play(desk, exe, files):
    kept_path = os.path.join(files, KEPT)
    game = Game(desk, exe, files)
    desk.xdo("windowactivate", "--sync", game.window)
    game.key("ctrl+n")
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()), "a new game")
    first = board.index("empty")
    game.click(*game.cell_centre(first))
    game.key("7")
    kept = wait_for(lambda: (lambda k: k if len(k.get("shuju", "")) == 81 and k["shuju"][first] == "7" else None)(
        read_kept(kept_path)), "the typed digit in the kept game", timeout=5)
    check(kept.get("kvlaiyuan") == "xin", "the kept game began by a new game")
    # A second change, and the process killed before the keeper's next second can write it.
    second = board.index("empty", first + 1)
    game.click(*game.cell_centre(second))
    game.key("3")
    os.kill(game.proc.pid, signal.SIGKILL)
    game.proc.wait(timeout=10)
    desk.shot("killed")
    check(read_kept(kept_path)["shuju"][first] == "7", "after SIGKILL the kept game is whole, with the first digit")

    game = Game(desk, exe, files)
    desk.xdo("windowactivate", "--sync", game.window)
    check(game.board().count("picture") == 0, "the design's start: an empty board")
    game.key("ctrl+o")
    resumed = wait_for(lambda: (lambda b: b if b[first] == "picture" else None)(game.board()), "the resumed game")
    pictures = {i for i in range(81) if resumed[i] == "picture"}
    check(pictures == {i for i in range(81) if board[i] == "picture"} | {first},
          "Ctrl+O brings back the givens and the digit typed")
    desk.shot("resumed")

    # The time in the title, asked for.
    check(desk.xdo("getwindowname", game.window).strip() == "Kalvo", "the title is the design's")
    game.key("ctrl+shift+t")
    check(box_text(game, "title-time-on") == "已打开：标题栏显示这局用时。", "Ctrl+Shift+T turns the title time on")
    title = wait_for(lambda: (lambda t: t if re.fullmatch(r"Kalvo  \d\d:\d\d", t) else None)(
        desk.xdo("getwindowname", game.window).strip()), "the time in the title")
    log("title: " + title)
    desk.shot("title-time")

    # Paused: the cover over the whole window, the time stopped.
    game.key("ctrl+p")
    wait_for(lambda: not differs(game.pixel(*NEW_GAME), CREAM, 8), "the pause cover over the buttons")
    desk.shot("paused")
    check(all(s == "empty" for s in game.board()[::10]), "no digit shows through the cover")
    held = desk.xdo("getwindowname", game.window).strip()
    time.sleep(2.2)
    check(desk.xdo("getwindowname", game.window).strip() == held, "the time stands while paused")
    game.key("Pause")
    wait_for(lambda: differs(game.pixel(*NEW_GAME), CREAM, 8), "the cover gone")

    type_everywhere(game, kept["bcdaan"])
    game.key("F2")
    check(box_text(game, "verdict") == RIGHT, "F2 says right")
    check(box_text(game, "best-time").startswith("新纪录！小学最快："),
          "the first solve is a best time, said as the title time is on")
    check(read_kept(kept_path).get("shuju", "") == "", "the finished game is kept no more")

    game.key("ctrl+h")
    table = box_text(game, "record")
    check("小学：完成1局" in table and "不用提示最快" in table, "Ctrl+H shows the solved game")
    game.key("ctrl+o")
    check(box_text(game, "nothing-kept") == "没有保存下来的未完成游戏。", "nothing is left to resume")
    game.close_through_window_manager()

    printed = subprocess.run([exe, "--record"], capture_output=True, timeout=30, env=desk.env)
    check(printed.returncode == 0 and printed.stdout.decode().strip() == table.strip(),
          "kalvo --record prints the same table")
    again = subprocess.run([exe, "--resume"], capture_output=True, timeout=30, env=desk.env)
    check(again.returncode == 2 and "没有保存下来的未完成游戏" in again.stderr.decode(),
          "kalvo --resume without a kept game ends with status 2 and says why")


def main():
    return x11_main(__doc__, play, prefix="kalvo-e2e-resume-")


if __name__ == "__main__":
    sys.exit(main())
