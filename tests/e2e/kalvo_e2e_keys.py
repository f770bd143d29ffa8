#!/usr/bin/env python3
"""Kalvo in a real X window (Xvfb, openbox, xdotool), played from the keyboard, and where its
windows open.

Modes:
  --keys       keyboard only: a game started by Ctrl+N or F4 from the level buttons takes digits at
               once; the menu key and Shift+F10 open the board's menu at the selected cell and the
               list's menu at the selected save; Delete in the list asks, then deletes the selected save and
               leaves the keyboard on its neighbour, which Space selects and Enter then loads, and
               the board has the keyboard again.
  --placement  on a 1280x1024 screen at scale 1 the window opens at its designed place; at scale 2
               there, and at 1.25 and 1.5 on a 1366x768 screen, the window, the settings dialog and
               the help box lie wholly on the screen, frames included; the settings dialog shows
               where the keyboard is from the start.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import (cannot_play, EDIT1, INZUVO, LIST_EMPTY_PART, SKY_BLUE, Desktop, Failure, Game, check,  # noqa: E402
                       ROOM, copy_game, differs, log, patience, read_saves, run_play, sanitizer_env,
                       wait_for)

TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import")
LIST_LEFT, LIST_TOP, ITEM_HEIGHT = 184 + 16, 56 + 48, 20  # the list of saves, in client coordinates


def frame_of(desk, window):
    """The window's outer rectangle on the screen (x, y, width, height), the window manager's frame
    included."""
    info = desk.run("xwininfo", "-id", str(window))
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    w = int(re.search(r"Width:\s+(\d+)", info).group(1))
    h = int(re.search(r"Height:\s+(\d+)", info).group(1))
    extents = desk.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
    left, right, top, bottom = map(int, found.groups()) if found else (0, 0, 0, 0)
    return (x - left, y - top, w + left + right, h + top + bottom)


def client_origin(desk, window):
    info = desk.run("xwininfo", "-id", str(window))
    return (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1)),
            int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)))


def settled_frame(desk, window):
    """The frame once it has stopped moving (the game may move its window in once it is framed)."""
    last = None
    for _ in range(20):
        now = frame_of(desk, window)
        if now == last:
            return now
        last = now
        time.sleep(0.25)
    return last


def new_windows(desk, before):
    return [w for w in desk.xdo("search", "--onlyvisible", "--class", "^kalvo$", check=False).split()
            if w not in before]


def kalvo_windows(desk):
    return set(desk.xdo("search", "--onlyvisible", "--class", "^kalvo$", check=False).split())


def popup_after(game, *keys):
    """Presses the keys and returns the popup window that they open, with its top left corner."""
    before = kalvo_windows(game.desk)
    game.key(*keys)
    menu = wait_for(lambda: new_windows(game.desk, before), "the popup menu")[0]
    return menu, client_origin(game.desk, menu)


def walk_to(game, here, there):
    """Arrow keys from cell here to cell there, (col, row) each."""
    keys = []
    dc, dr = there[0] - here[0], there[1] - here[1]
    keys += ["Right" if dc > 0 else "Left"] * abs(dc)
    keys += ["Down" if dr > 0 else "Up"] * abs(dr)
    if keys:
        game.key(*keys)


def typed_shows(game):
    """Moves by keys to the first empty cell (Ctrl+Home, then the arrows) and types a digit there:
    true when the digit shows, that is when the board had the keyboard."""
    board = game.board()
    empty = next(i for i in range(81) if board[i] == "empty")
    game.key("ctrl+Home")
    walk_to(game, (0, 0), divmod(empty, 9))
    game.key("3")
    try:
        wait_for(lambda: game.board()[empty] != "empty" or None, "the typed digit", timeout=ROOM)
        return True
    except Failure:
        return False


# ---- keyboard play ---------------------------------------------------------------------------

def play_keys(desk, exe, files):
    game = Game(desk, exe, files)
    desk.xdo("windowactivate", "--sync", game.window)
    origin = client_origin(desk, game.window)
    inzuvo = os.path.join(files, INZUVO)

    # Tab to the level buttons, Down to "中学", Ctrl+N: the board has the keyboard at once.
    game.key("Tab", "Down", "ctrl+n")
    wait_for(lambda: game.board().count("picture") >= 19 or None, "the new puzzle")
    desk.shot("keys-new-game")
    check(typed_shows(game), "after Ctrl+N from the level buttons a digit goes onto the board")

    # The same from the level buttons with F4: the custom board takes digits at once.
    game.key("Tab", "F4")
    wait_for(lambda: game.board().count("empty") >= 80 or None, "the empty custom board")
    check(typed_shows(game), "after F4 from the level buttons a digit goes onto the board")
    desk.shot("keys-custom")

    # The menu key and Shift+F10 open the board's menu at the selected cell.
    game.key("ctrl+n")
    wait_for(lambda: game.board().count("picture") >= 19 or None, "a new puzzle")
    game.key("ctrl+Home")
    walk_to(game, (0, 0), (6, 5))
    cell_left, cell_top = origin[0] + 17 + 6 * 51, origin[1] + 16 + 5 * 51
    for keys in (("Menu",), ("shift+F10",)):
        menu, at = popup_after(game, *keys)
        desk.shot("keys-menu-" + keys[0].replace("+", "-"))
        check(cell_left <= at[0] < cell_left + 50 and cell_top <= at[1] < cell_top + 50,
              "%s opens the board's menu in the selected cell (%d,%d in %d,%d 50x50)"
              % (keys[0], at[0], at[1], cell_left, cell_top))
        game.key("Escape")
        wait_for(lambda: menu not in kalvo_windows(desk), "the menu to close")

    # Three saves, made from the keyboard: menu key, "保存当前游戏", the name, Enter, the message.
    for name in ("alpha", "beta", "gamma"):
        game.key("Menu", "Down", "Down", "Return")
        wait_for(lambda: not differs(game.pixel(EDIT1[0] + 40, EDIT1[1] - 6), SKY_BLUE, 2), "the save panel")
        game.key("ctrl+a", "BackSpace")
        desk.xdo("type", "--delay", 60, name)
        game.key("Return")
        game.message_box("saved-" + name)
    check(list(read_saves(inzuvo)) == ["alpha", "beta", "gamma"], "three saves made from the keyboard")

    # "读取存档游戏" from the keys puts the keyboard in the list, on the first save; Down picks "beta".
    game.key("Menu", "Down", "Down", "Down", "Return")
    wait_for(lambda: not differs(game.pixel(*LIST_EMPTY_PART), SKY_BLUE, 2), "the load panel")
    game.key("Down")
    item_top = origin[1] + LIST_TOP + ITEM_HEIGHT
    for keys in (("Menu",), ("shift+F10",)):
        menu, at = popup_after(game, *keys)
        desk.shot("keys-list-menu-" + keys[0].replace("+", "-"))
        check(origin[0] + LIST_LEFT <= at[0] < origin[0] + LIST_LEFT + 113 and
              item_top <= at[1] < item_top + ITEM_HEIGHT,
              "%s opens the list's menu at the selected save (%d,%d)" % (keys[0], at[0], at[1]))
        game.key("Escape")
        wait_for(lambda: menu not in kalvo_windows(desk), "the menu to close")

    # Delete asks first, and Esc keeps the save.
    def question():
        return wait_for(lambda: [w for w in game.desk.visible() if w != game.window], "the question before deleting")[0]

    game.key("Delete")
    box = question()
    desk.shot("keys-delete-asked")
    desk.xdo("windowactivate", "--sync", box, "key", "Escape")
    wait_for(lambda: box not in game.desk.visible(), "the question to close")
    check(list(read_saves(inzuvo)) == ["alpha", "beta", "gamma"], "Esc keeps the save")
    # Asked again, "删除" (Tab from the default "不删除", then Space) deletes "beta" and leaves the
    # keyboard on "gamma", selected by Space and loaded by Enter; the board has the keyboard then.
    desk.xdo("windowactivate", "--sync", game.window)
    game.key("Delete")
    box = question()
    desk.xdo("windowactivate", "--sync", box, "key", "Tab", "space")
    wait_for(lambda: list(read_saves(inzuvo)) == ["alpha", "gamma"] or None, "beta to leave the saves file")
    wait_for(lambda: box not in game.desk.visible(), "the question to close")
    check(len(game.desk.visible()) == 1, "no box is left after the deletion")
    desk.xdo("windowactivate", "--sync", game.window)
    desk.shot("keys-deleted")
    game.key("space", "Return")
    wait_for(lambda: differs(game.pixel(*LIST_EMPTY_PART), SKY_BLUE, 2) or None, "the load panel to close")
    desk.shot("keys-loaded")
    check(typed_shows(game), "after a save loaded with Enter a digit goes onto the board")
    game.close_through_window_manager()


# ---- where the windows open ------------------------------------------------------------------

def inside(frame, size):
    x, y, w, h = frame
    return x >= 0 and y >= 0 and x + w <= size[0] and y + h <= size[1]


def placement_on(desk, exe, files, size, scale):
    game = start_scaled(desk, exe, files, scale)
    frame = settled_frame(desk, game.window)
    desk.shot("placement-%s-%s" % ("x".join(map(str, size)), scale))
    check(inside(frame, size), "at scale %s on %dx%d the window lies on the screen: %s" % (scale, *size, frame))
    if scale == "1":
        check(frame[:2] == (192, 113), "at scale 1 with room the window opens at its designed place: %s"
              % (frame,))

    # The settings dialog, opened from the keys: on the screen, and its first box shows the focus.
    desk.xdo("windowactivate", "--sync", game.window)
    desk.xdo("mousemove", 0, 0)
    game.key("Menu", "Down", "Down", "Return")  # no game yet: 读取存档游戏, 设置窗体颜色
    dialog = wait_for(lambda: desk.xdo("search", "--onlyvisible", "--name", "^设置$", check=False).split(),
                      "the settings dialog")[0]
    dialog_frame = settled_frame(desk, dialog)
    check(inside(dialog_frame, size), "the settings dialog lies on the screen: %s" % (dialog_frame,))
    time.sleep(patience(0.3))
    first = desk.pixels(dialog)
    desk.shot("placement-dialog-opened-%s" % scale)
    game.key("Tab", "shift+Tab")  # away and back: now the keyboard has surely moved the focus
    time.sleep(patience(0.3))
    again = desk.pixels(dialog)
    desk.shot("placement-dialog-%s" % scale)
    changed = [(x, y) for y in range(first.height) for x in range(first.width) if first.at(x, y) != again.at(x, y)]
    check(not changed, "the settings dialog shows where the keyboard is from the start (%d pixels change at "
          "the first Tab%s)" % (len(changed), ", from %s to %s" % (changed[0], changed[-1]) if changed else ""))
    game.key("Escape")
    wait_for(lambda: dialog not in kalvo_windows(desk), "the dialog to close")

    # The help box, the largest box of the game.
    before = kalvo_windows(desk)
    desk.xdo("windowactivate", "--sync", game.window)
    game.key("F1")
    box = wait_for(lambda: new_windows(desk, before), "the help box")[0]
    box_frame = settled_frame(desk, box)
    desk.shot("placement-help-%s" % scale)
    check(inside(box_frame, size), "the help box lies on the screen: %s" % (box_frame,))
    desk.xdo("windowactivate", "--sync", box, "key", "Return")
    wait_for(lambda: box not in kalvo_windows(desk), "the help box to close")

    # With the window pushed into the bottom right corner, the boxes centred over it still open
    # wholly on the screen, their frames included.
    x, y, w, h = frame_of(desk, game.window)
    desk.xdo("windowmove", "--sync", game.window, size[0] - w // 2, size[1] - h // 2, check=False)
    time.sleep(patience(0.5))
    desk.xdo("windowactivate", "--sync", game.window)
    for keys, name in ((("Menu", "Down", "Down", "Return"), "the settings dialog"), (("F1",), "the help box")):
        before = kalvo_windows(desk)
        game.key(*keys)
        box = wait_for(lambda: new_windows(desk, before), name)[0]
        box_frame = settled_frame(desk, box)
        desk.shot("placement-corner-%s" % scale)
        check(inside(box_frame, size), "%s over the window in the corner lies on the screen: %s" % (name, box_frame))
        game.key("Escape") if name == "the settings dialog" else desk.xdo("windowactivate", "--sync", box, "key",
                                                                         "Return")
        wait_for(lambda: box not in kalvo_windows(desk), name + " to close")
        desk.xdo("windowactivate", "--sync", game.window)
    game.close_through_window_manager()


def start_scaled(desk, exe, files, scale):
    """The game at any scale factor, fractional ones included; only its keys and windows are used."""
    game = Game.__new__(Game)
    game.desk, game.files, game.scale = desk, files, 1
    env = dict(desk.env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale, **sanitizer_env(desk.work))
    desk.runs += 1
    game.log_path = os.path.join(desk.shots, "game-%d.log" % desk.runs)
    game.proc = desk._spawn([exe], log_path=game.log_path, env=env, cwd=desk.work)
    game.window = wait_for(lambda: desk.visible(), "the window titled Kalvo", timeout=60)[0]
    return game


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--keys", action="store_true")
    mode.add_argument("--placement", action="store_true")
    args = parser.parse_args()

    skip = cannot_play(args.exe, TOOLS)
    if skip is not None:
        return skip

    if args.keys:
        def body(desk, work):
            exe, files = copy_game(args.exe, work)
            play_keys(desk, exe, files)
        return run_play(args.shots, lambda work: Desktop("1024x768", work, args.shots), body)

    status = 0
    for size, scales in (((1280, 1024), ("1", "2")), ((1366, 768), ("1.25", "1.5"))):
        def body(desk, work, scales=scales, size=size):
            exe, files = copy_game(args.exe, work)
            for scale in scales:
                placement_on(desk, exe, files, size, scale)
        shots = os.path.join(args.shots, "%dx%d" % size)
        status |= run_play(shots, lambda work, size=size: Desktop("%dx%d" % size, work, shots), body)
    return status


if __name__ == "__main__":
    sys.exit(main())
