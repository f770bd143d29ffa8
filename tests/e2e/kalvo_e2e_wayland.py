#!/usr/bin/env python3
"""Plays Kalvo on a native Wayland compositor, as a player would.

weston with its x11 backend, nested in a private Xvfb: the nested output is one X window, and the
input that xdotool sends there reaches weston's seat as a keyboard and a pointer. The game runs
on Qt's wayland platform. A Wayland client cannot be asked where its windows are, so the play reads
the screen instead: the main window is found by its board frame, a box or dialog by the pixels it
changes. Screenshots of each step go to --shots. Shares its tools with kalvo_e2e.py.

The play: a new game (Ctrl+N), a digit, both popup menus, save and load, message boxes and the
settings dialog that must stay above the main window after a click on it and close with their
keys, the exit (Ctrl+Q) deleting zuvo.ini.

Exit status: 0 passed, 1 failed, 77 skipped (a tool or Qt's wayland platform is missing).
"""

import argparse
import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kalvo_e2e as e2e  # noqa: E402
from kalvo_e2e import Failure, check, log, patience, wait_for  # noqa: E402

TOOLS = ("Xvfb", "weston", "xdotool", "import")
SIZE = (1024, 768)
CLIENT = (619, 494)  # the main window's client area
GREEN = b"\x00\x80\x00"  # the board's outer frame, 476 pixels wide at client (8, 8)
BACKGROUND = (0x20, 0x40, 0x60)
BOX_GREY = (239, 239, 239)  # a message box's background
MONEY_GREEN = (0xC0, 0xDC, 0xC0)  # the settings dialog's background
SAVE_NAME = "wayland"
HELP_BUTTON, CHECK_BUTTON = (552, 408), (552, 264)


def wayland_platform_installed():
    return bool(glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so")
                + glob.glob("/usr/lib/qt6/plugins/platforms/libqwayland-*.so"))


class Weston(e2e.Desktop):
    """Xvfb without a window manager, and weston drawing into one X window that fills it."""

    def __init__(self, work, shots):
        super().__init__("%dx%d" % SIZE, work, shots, window_manager=False)
        try:
            self._start_weston(work, shots)
        except Exception:
            self.report()
            self.close()
            raise

    def _start_weston(self, work, shots):
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as f:
            # No idle lock, no panel, a plain background, no on-screen keyboard.
            f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n"
                    "background-color=0xff%02x%02x%02x\n[input-method]\npath=\n" % BACKGROUND)
        self.socket = "kalvo-wayland"
        self._spawn(["weston", "--backend=x11-backend.so", "--socket=" + self.socket, "--config=" + config,
                     "--width=%d" % SIZE[0], "--height=%d" % SIZE[1]],
                    log_path=os.path.join(shots, "weston.log"), env=self.env)
        runtime = os.environ["XDG_RUNTIME_DIR"]
        wait_for(lambda: os.path.exists(os.path.join(runtime, self.socket)), "weston's socket")
        # weston draws its own pointer over the desktop, wherever it believes the pointer to be
        # (see _align_pointer), so the desktop is judged by a grid over the whole output rather
        # than by any single pixel.
        grid = [(x, y) for y in range(4, SIZE[1], 32) for x in range(4, SIZE[0], 32)]

        def desktop_shown():
            pic = self.screen()
            return sum(pic.at(x, y) == BACKGROUND for x, y in grid) >= 0.95 * len(grid)

        wait_for(desktop_shown, "weston's desktop")
        self._align_pointer()

    def _align_pointer(self):
        """weston's x11 backend moves its pointer by the difference between one X motion and the
        last, counted from where it saw the X pointer enter its window. When it misses that enter
        (a race at its start), its pointer is off from xdotool's by where Xvfb put the pointer, and
        every click lands elsewhere. Its pointer stops at the output's edges, so a move to the far
        corner and then to the near one brings both pointers to (0, 0), whatever the offset was."""
        right, bottom = SIZE[0] - 1, SIZE[1] - 1
        self.xdo("mousemove", right, bottom)
        self.xdo("mousemove", 0, 0)
        centre = (SIZE[0] // 2, SIZE[1] // 2)
        self.xdo("mousemove", *centre)

        def drawn_at_centre():
            pic = self.screen()
            return sum(p != BACKGROUND for p in pic.block(centre[0], centre[1], 12, 16)) > 20

        wait_for(drawn_at_centre, "weston's pointer to follow the X pointer")

    def screen(self):
        return self.pixels("root")

    def report(self):
        try:
            with open(os.path.join(self.shots, "weston.log"), errors="replace") as f:
                log("the end of weston's log:\n" + "".join(f.readlines()[-12:]))
        except OSError:
            pass


def changed(a, b, points, tolerance=6):
    return [p for p in points if e2e.differs(a.at(*p), b.at(*p), tolerance)]


class WaylandGame(e2e.Game):
    """One run of the game on weston. Coordinates are the main window's client coordinates."""

    def __init__(self, desk, exe, files):
        self.desk, self.files, self.scale, self.window = desk, files, 1, None
        env = dict(os.environ, WAYLAND_DISPLAY=desk.socket, QT_QPA_PLATFORM="wayland",
                   **e2e.sanitizer_env(desk.work, ["wayland-lsan.supp"]))
        env.pop("DISPLAY", None)  # nothing to fall back to: the game must speak Wayland
        env.pop("QT_SCALE_FACTOR", None)
        desk.runs += 1
        self.log_path = os.path.join(desk.shots, "game-%d.log" % desk.runs)
        self.proc = desk._spawn([exe], log_path=self.log_path, env=env, cwd=desk.work)

        def found():
            if self.proc.poll() is not None:
                with open(self.log_path, errors="replace") as f:
                    raise Failure("the game ended at start (status %d):\n%s" % (self.proc.returncode, f.read()[-3000:]))
            return self.locate()

        self.origin = wait_for(found, "the main window on the screen", timeout=60)
        log("window at %s, process %d" % (self.origin, self.proc.pid))
        # Every eighth pixel of the screen, where a box or dialog shows: the compositor places them
        # where it likes, over the window or beside it. Not the window's frame and title bar, which
        # are of a box's grey.
        left, top = self.origin
        right, bottom = left + CLIENT[0], top + CLIENT[1]
        self.samples = [(x, y) for y in range(0, SIZE[1], 8) for x in range(0, SIZE[0], 8)
                        if not (left - 12 <= x < right + 12 and top - 40 <= y < bottom + 12)
                        or (left <= x < right and top <= y < bottom)]

    def locate(self):
        """The client area's corner, from the first row of the board's green frame."""
        pic = self.desk.screen()
        i = pic.rgb.find(GREEN * 470)
        while i >= 0 and i % 3:
            i = pic.rgb.find(GREEN * 470, i + 1)
        if i < 0:
            return None
        x, y = (i // 3) % pic.width, (i // 3) // pic.width
        return (x - 8, y - 8)

    def at(self, x, y):
        return (self.origin[0] + x, self.origin[1] + y)

    def picture(self):
        return self.desk.screen()

    def click(self, x, y, button=1):
        self.desk.xdo("mousemove", *self.at(x, y), "click", button)
        time.sleep(0.15)

    def menu_then(self, x, y, *keys, button=3):
        """A popup menu opened with a right click, then walked with the keys."""
        before = self.picture()
        near = [(self.at(x, y)[0] + dx, self.at(x, y)[1] + dy) for dx in range(8, 120, 8) for dy in range(8, 60, 8)]
        self.click(x, y, button)
        wait_for(lambda: len(changed(before, self.picture(), near)) > len(near) // 2, "the popup menu")
        self.key(*keys)

    def key_until(self, keys, probe, what, tries=3):
        """A key pressed again while what it should do has not happened: right after a window closes
        the compositor may not have handed the keyboard on yet, and the key is lost."""
        for attempt in range(tries):
            self.key(*keys)
            try:
                return wait_for(probe, what, timeout=4)
            except Failure:
                log("%s not yet after %s, attempt %d" % (what, "+".join(keys), attempt + 1))
        raise Failure("%s did not come after %s" % (what, "+".join(keys)))

    def covering(self, opened, pic, colour):
        """The sampled points that show the colour now and did not in the screen before."""
        return [p for p in self.samples if pic.at(*p) == colour and opened.at(*p) != colour]

    def above(self, opened, name, colour=BOX_GREY, avoid=()):
        """A box or dialog that opened, found by its background colour, seen until a click on the
        main window: it must still show afterwards (a window raised over it would hide it where they
        overlap), and it must keep the keyboard, which closes() then uses. Returns the points it
        covers, to see it close."""
        covered = wait_for(lambda: (lambda c: c if len(c) > 30 else None)(self.covering(opened, self.picture(), colour)),
                           name, timeout=10)
        for _ in range(20):  # until it is drawn whole
            time.sleep(0.2)
            again = self.covering(opened, self.picture(), colour)
            if len(again) == len(covered):
                break
            covered = again
        over = [p for p in covered if 0 <= p[0] - self.origin[0] < CLIENT[0] and 0 <= p[1] - self.origin[1] < CLIENT[1]]
        log("%s shows at %d points, %d of them over the main window" % (name, len(covered), len(over)))
        self.desk.shot(name.replace(" ", "-"))
        near = set(covered) | set(avoid)
        spot = next((p for p in [(30, 30), (440, 440), (30, 440), (440, 30), (240, 240), (30, 240)]
                     if all(abs(self.at(*p)[0] - cx) > 24 or abs(self.at(*p)[1] - cy) > 24 for cx, cy in near)), None)
        if spot is None:
            raise Failure("no part of the board left uncovered by " + name)
        self.click(*spot)
        time.sleep(patience(0.6))  # time for a wrong raise to show
        after = self.picture()
        kept = sum(1 for p in covered if after.at(*p) == colour)
        self.desk.shot(name.replace(" ", "-") + "-after-click")
        check(kept >= 0.9 * len(covered),
              "%s stays above the window after a click on the window (%d of %d points)" % (name, kept, len(covered)))
        return covered

    def closes(self, covered, name, *keys, colour=BOX_GREY):
        self.key(*keys)
        wait_for(lambda: (lambda pic: sum(1 for p in covered if pic.at(*p) == colour) < 0.1 * len(covered))(self.picture()),
                 name + " to close", timeout=8)
        log("ok: %s closes with %s" % (name, "+".join(keys)))

    def box(self, open_action, name, *keys):
        before = self.picture()
        open_action()
        self.closes(self.above(before, name), name, *keys)

    def wait_active(self, covered=None):
        """Until the main window (or the window that covers these points) has the keyboard again, as
        the dark letters of its title show: the compositor hands it back a moment after a box closes,
        and a key pressed before is lost."""
        if covered:
            left, right = min(x for x, _ in covered), max(x for x, _ in covered)
            top = min(y for _, y in covered) - 8  # the body's first sampled row, under the title bar
        else:
            left, right, top = self.origin[0], self.origin[0] + CLIENT[0], self.origin[1]
        middle = (left + right) // 2

        def dark_title():
            pic = self.picture()
            return sum(1 for y in range(top - 30, top - 3, 2) for x in range(middle - 60, middle + 60, 2)
                       if max(pic.at(x, y)) < 80) > 5

        wait_for(dark_title, "the window to have the keyboard again", timeout=8)

def play(desk, exe, files):
    zuvo, inzuvo = os.path.join(files, e2e.ZUVO), os.path.join(files, e2e.INZUVO)
    game = WaylandGame(desk, exe, files)
    wait_for(lambda: os.path.exists(zuvo), e2e.ZUVO)
    desk.shot("started")

    game.key("ctrl+n")
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()), "a new game by Ctrl+N")
    desk.shot("new-game")
    empties = [i for i in range(81) if board[i] == "empty"]
    game.click(*game.cell_centre(empties[0]))
    game.key("5")
    game.click(*game.cell_centre(empties[-1]))
    wait_for(lambda: game.board()[empties[0]] == "picture", "the typed digit as a picture")
    desk.shot("digit")

    # The window's menu with the mouse, its item with the keys: the focus lands in the name field,
    # where Enter saves.
    game.menu_then(*game.cell_centre(40), "Down", "Down", "Return")  # 保存当前游戏
    wait_for(lambda: not e2e.differs(game.picture().at(*game.at(e2e.EDIT1[0] + 40, e2e.EDIT1[1] - 6)),
                                     e2e.SKY_BLUE, 2), "the save panel")
    desk.xdo("type", "--delay", 60, SAVE_NAME)
    game.box(lambda: game.key("Return"), "the saved box", "Return")
    saved = e2e.read_saves(inzuvo).get(SAVE_NAME, {})
    shuju = saved.get("shuju", "")
    check(len(shuju) == 81 and shuju[empties[0]] == "5", "inzuvo.ini holds the save with the typed digit")

    game.wait_active()
    game.key_until(["F4"], lambda: game.board().count("picture") == 0, "the custom board (F4)")  # 自 定 义
    game.menu_then(*game.cell_centre(40), "Down", "Down", "Down", "Return")  # 读取存档游戏
    wait_for(lambda: not e2e.differs(game.picture().at(*game.at(*e2e.LIST_EMPTY_PART)), e2e.SKY_BLUE, 2),
             "the load panel")
    desk.shot("load-panel")
    game.menu_then(*e2e.LIST_FIRST_ITEM, "Down", "Return")  # the list's own menu: 读取游戏
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()), "the loaded board")
    check([s == "picture" for s in board] == [c != "-" for c in shuju], "the loaded board is the saved one")
    desk.shot("loaded")

    # Boxes asked for one after another, by key and by click. The clicks come as soon as the box
    # before has closed, before the compositor has handed the window the keyboard again: the
    # moments when the game has no active window.
    for _ in range(3):
        game.wait_active()
        game.box(lambda: game.key("F1"), "the help box", "Return")
        game.box(lambda: game.click(*CHECK_BUTTON), "the check box", "Return")
        game.box(lambda: game.click(*HELP_BUTTON), "the help box by click", "Return")

    # The settings dialog over the window, and its own box over the dialog.
    before = game.picture()
    game.menu_then(*game.cell_centre(40), "Down", "Down", "Down", "Down", "Return")  # 设置窗体颜色
    dialog = game.above(before, "the settings dialog", colour=MONEY_GREEN)
    with_dialog = game.picture()
    game.key("ctrl+s")  # 保存设置
    game.closes(game.above(with_dialog, "the settings box", avoid=dialog), "the settings box", "Return")
    check("jbcolor" in e2e.read_saves(inzuvo), "the settings are stored")
    game.wait_active(dialog)
    game.closes(dialog, "the settings dialog", "Escape", colour=MONEY_GREEN)
    game.wait_active()

    game.key_until(["ctrl+q"], lambda: game.proc.poll() is not None, "the end of the game (Ctrl+Q)")
    check(game.proc.returncode == 0, "the game ended by Ctrl+Q")
    check(not os.path.exists(zuvo), "zuvo.ini is gone after the exit")
    check(os.path.exists(inzuvo), "inzuvo.ini stays")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    args = parser.parse_args()

    skip = e2e.cannot_play(args.exe, TOOLS, [] if wayland_platform_installed() else
                           ["Qt's wayland platform (qt6-wayland)"])
    if skip is not None:
        return skip

    def body(desk, work):
        exe, files = e2e.copy_game(args.exe, work)
        play(desk, exe, files)

    return e2e.run_play(args.shots, lambda work: Weston(work, args.shots), body, prefix="kalvo-wayland-")

if __name__ == "__main__":
    sys.exit(main())
