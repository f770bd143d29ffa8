#!/usr/bin/env python3
"""The solver's keys played in a real X window, with the real clipboard.

The desktop of kalvo_e2e.py (Xvfb, openbox, xdotool). Puzzles go in and out through the X
clipboard with xclip; the message boxes are read with their own Ctrl+C, which puts the box's text on
the clipboard, and their caption from the window's name.

  before any game  Shift+F3, Shift+F2, F6, Shift+F4 show nothing and Ctrl+C copies nothing
  Ctrl+V           a nine-line grid with spaces becomes the game, the board takes the keyboard
  Ctrl+C           the givens come back as one line, '.' for an empty cell
  F6, Shift+F3, Shift+F2, Shift+F4, F3
                   each box's words, on a board without and with a wrong digit
  Ctrl+V refused   a bad text: its message, the board unchanged
  Ctrl+V several   a puzzle with two solutions plays and says so once
  held Shift+F3    the server's own key repeat: one box, however long the key is down

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import (EDIT1, ROOM, SAVE_BUTTON, SKY_BLUE, TOOLS, Game, check, differs, log,  # noqa: E402
                       patience, wait_for, x11_main)

# The first template of the library, in CellIndex order (down each column), as the tests know it.
TEMPLATE = "589671234714253689362849751846395127125467893973128465637512948298734516451986372"


def rows_of(cells):
    """A board in CellIndex order as the one-line text, row by row."""
    return "".join(cells[col * 9 + row] for row in range(9) for col in range(9))


SOLUTION = rows_of(TEMPLATE)
# One solution: each empty cell is the only one of its row (and the top-left cell is one of them).
BLANKS = [(0, 0), (1, 5), (2, 2), (3, 7), (4, 4), (5, 1), (6, 8), (7, 3), (8, 6)]  # (row, col)
PUZZLE = "".join("." if (i // 9, i % 9) in BLANKS else SOLUTION[i] for i in range(81))
# Two solutions: rows 1 and 5 hold 5 7 and 7 5 in the first two columns, a rectangle over two boxes.
RECTANGLE = [(0, 0), (0, 1), (4, 0), (4, 1)]
TWO_SOLUTIONS = "".join("." if (i // 9, i % 9) in RECTANGLE else SOLUTION[i] for i in range(81))
SILENCE = patience(1.5)  # seconds to wait for a box that must not come


def grid_text(line):
    """The puzzle as nine lines with spaces between the boxes, zeros for empty cells."""
    out = []
    for row in range(9):
        cells = line[row * 9:row * 9 + 9].replace(".", "0")
        out.append(" ".join([cells[0:3], cells[3:6], cells[6:9]]))
    return "\n".join(out) + "\n"


def set_clipboard(desk, text):
    # xclip serves the clipboard from the background until another program takes it over.
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode(), env=desk.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10, check=True)


def clipboard(desk):
    return desk.run("xclip", "-o", "-selection", "clipboard", check=False, timeout=5)


def boxes(game):
    return [w for w in game.desk.visible() if w != game.window]


def box_text(game, name):
    """Waits for the one message box, reads its text with its own Ctrl+C, records it and closes it
    with Enter. Returns the text."""
    box = wait_for(lambda: boxes(game), "a message box")
    check(len(box) == 1, "one box for " + name)
    desk = game.desk
    desk.shot(name)
    check(desk.xdo("getwindowname", box[0]).strip() == "Kalvo", "the box is captioned Kalvo")
    set_clipboard(desk, "")
    desk.xdo("windowactivate", "--sync", box[0], "key", "ctrl+c")
    text = wait_for(lambda: clipboard(desk).strip(), "the box's text on the clipboard", timeout=ROOM)
    log("box: " + text.replace("\n", " / "))
    desk.xdo("windowactivate", "--sync", box[0], "key", "Return")
    wait_for(lambda: box[0] not in game.desk.visible(), "the message box to close")
    game.desk.xdo("windowactivate", "--sync", game.window)
    return text


def said(game, keys, name, expected):
    game.key(keys)
    text = box_text(game, name)
    check(text == expected, "%s says %s" % (keys, expected.replace("\n", " / ")))
    return text


def no_box(game, keys):
    game.key(keys)
    time.sleep(SILENCE)
    check(not boxes(game), keys + " shows nothing")


def cell_name(row, col):
    return "第%d行第%d列" % (row + 1, col + 1)


def select(game, row, col):
    game.click(*game.cell_centre(col * 9 + row))


def givens_shown(game, line):
    """Waits until the board shows a picture exactly where the puzzle has a given."""
    want = [line[row * 9 + col] != "." for col in range(9) for row in range(9)]  # CellIndex order
    return wait_for(lambda: (lambda b: b if [s == "picture" for s in b] == want else None)(game.board()),
                    "the pasted puzzle on the board")


def play(desk, exe, files):
    game = Game(desk, exe, files)
    desk.xdo("windowactivate", "--sync", game.window)
    desk.shot("started")

    # Before any game.
    for keys in ("shift+F3", "shift+F2", "F6", "shift+F4"):
        no_box(game, keys)
    set_clipboard(desk, "before")
    game.key("ctrl+c")
    time.sleep(patience(0.5))
    check(clipboard(desk) == "before", "Ctrl+C before any game leaves the clipboard alone")

    # Ctrl+V from a level button: the puzzle is the game, and the board has the keyboard.
    set_clipboard(desk, grid_text(PUZZLE))
    game.key("Tab")
    game.key("ctrl+v")
    givens_shown(game, PUZZLE)
    check(not boxes(game), "a puzzle with one solution is pasted without a word")
    desk.shot("pasted")
    game.key("5")  # into the selected cell, the top-left one, empty in the puzzle
    wait_for(lambda: game.board()[0] != "empty", "the typed digit in the top-left cell")
    log("ok: the board has the keyboard after the paste")

    game.key("ctrl+c")
    wait_for(lambda: clipboard(desk) == PUZZLE, "the givens on the clipboard")
    log("ok: Ctrl+C gives the puzzle's givens row by row: " + PUZZLE)

    row, col = BLANKS[1]
    select(game, row, col)
    said(game, "F6", "candidates", "%s可填：%s" % (cell_name(row, col), SOLUTION[row * 9 + col]))
    game.key("shift+F3")
    step = box_text(game, "next-step")
    check("可以填" in step and "唯一余数" in step, "Shift+F3 names a step and its reason")
    first = step.split("。")[0]
    named = next(((r, c) for r, c in BLANKS[1:] if first == "%s可以填 %s" % (cell_name(r, c), SOLUTION[r * 9 + c])),
                 None)
    check(named is not None, "the step is an empty cell and its digit: " + first)
    # The cell named is the selected one once the box has closed: F6 speaks of it.
    said(game, "F6", "candidates-of-the-named-cell", "%s可填：%s" % (cell_name(*named), SOLUTION[named[0] * 9 + named[1]]))
    select(game, row, col)
    said(game, "shift+F2", "check-so-far", "目前没有发现错误。")
    said(game, "shift+F4", "count", "现在的盘面有唯一解。")

    # A wrong digit: the check so far finds it, the count and the hint see no solution.
    right = SOLUTION[row * 9 + col]
    wrong = "1" if right != "1" else "2"
    game.key(wrong)
    said(game, "shift+F2", "check-so-far-wrong", "你填的数字中有 1 个是错的，在%s。" % cell_name(row, col))
    said(game, "shift+F4", "count-none", "现在的盘面无解。")
    select(game, *BLANKS[2])
    before = game.board()
    said(game, "F3", "hint-no-solution", "现在的盘面无解，有数字填错了，所以无法提示。按 Shift+F2 可以查看错误。")
    check(game.board() == before, "the hint wrote nothing")

    # A refused text changes nothing.
    set_clipboard(desk, "12;" + "." * 78)
    game.key("ctrl+v")
    said_text = box_text(game, "paste-refused")
    check(said_text.startswith("粘贴的内容里有不能识别的字符“;”（第 3 个字符）。"), "a bad character is named")
    check(game.board() == before, "the board is as it was")

    # Two solutions: the puzzle plays, and says so once.
    set_clipboard(desk, TWO_SOLUTIONS)
    game.key("ctrl+v")
    check(box_text(game, "paste-several") == "这道题有多个解：把棋盘填满且不违反规则就算对；“小 助 手”（F3）给出的是其中一个解的数字。", "the notice of several solutions")
    givens_shown(game, TWO_SOLUTIONS)
    time.sleep(SILENCE)
    check(not boxes(game), "the notice comes once")

    # The server's own key repeat: Shift+F3 held shows one box.
    desk.run("xset", "r", "rate", "300", "25", check=False)
    desk.xdo("keydown", "shift+F3")
    try:
        wait_for(lambda: boxes(game), "the next step's box")
        time.sleep(SILENCE)
        check(len(boxes(game)) == 1, "one box while Shift+F3 is held")
    finally:
        desk.xdo("keyup", "shift+F3")
    text = box_text(game, "held-next-step")
    check(text.startswith("从现在的盘面出发有多个解"), "the rectangle leaves no step: " + text)
    time.sleep(SILENCE)
    check(not boxes(game), "and no box after it")

    # The pasted puzzle saved with the mouse: "保存" clicked, then "确定" on "保存完成！" clicked. The
    # window is active again and takes the next keys: Ctrl+V with a text that is no puzzle says so.
    for run in range(3):
        game.menu_then(*game.cell_centre(40), "Down", "Down", "Return")
        wait_for(lambda: not differs(game.pixel(EDIT1[0] + 40, EDIT1[1] - 6), SKY_BLUE, 2), "the save panel")
        game.click(*EDIT1)
        game.key("ctrl+a", "BackSpace")
        desk.xdo("type", "--delay", 80, "mouse%d" % run)
        game.click(*SAVE_BUTTON)
        box = wait_for(lambda: boxes(game), "the box saying the game is saved")[0]
        geometry = dict(f.split("=") for f in desk.xdo("getwindowgeometry", "--shell", box).split())
        # Its one button, "确定", lies at the bottom right.
        desk.xdo("mousemove", "--window", box, int(geometry["WIDTH"]) - 45, int(geometry["HEIGHT"]) - 25, "click", 1)
        wait_for(lambda: box not in desk.visible(), "the box to close")
        wait_for(lambda: desk.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False).split()[-1:] ==
                 [hex(int(game.window))], "the window active again after the box closed with the mouse")
        set_clipboard(desk, "no puzzle")
        game.key("ctrl+v")
        check(box_text(game, "bad-paste-after-mouse-save-%d" % run).startswith("粘贴的内容"),
              "Ctrl+V after the save by mouse is heard")

    # The list of keys, under the desktop's key for it.
    game.key("ctrl+question")
    check(box_text(game, "key-list").startswith("【开局和退出】"), "Ctrl+? lists the keys")

    game.close_through_window_manager()


def main():
    return x11_main(__doc__, play, TOOLS + ("xset",), prefix="kalvo-e2e-solver-")


if __name__ == "__main__":
    sys.exit(main())
