#!/usr/bin/env python3
"""Plays Kalvo in a real X window, as a player would.

A private Xvfb display with the openbox window manager; xdotool clicks and types; ImageMagick's
`import` takes the screenshots, which are both the record of each step (PNG files in --shots) and
what the board checks read. Standard library only.

Modes:
  (default)   a copy of the game in a temporary folder: the INI files live beside it.
  --installed the game where it is (an installed /usr/games/kalvo): the INI files live in the
              player's data folder, here a temporary $XDG_DATA_HOME.
  --hidpi     the game at a device pixel ratio of 2: digit pictures drawn from their @2x versions,
              and the window icon offered in all four sizes.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
CREAM = (0xFF, 0xFB, 0xF0)  # the board's colour
SKY_BLUE = (0xA6, 0xCA, 0xF0)  # the name field and the list of saves
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xclip", "import")

# Client coordinates of the window at its designed size.
NEW_GAME = (552, 216)
EDIT1 = (120 + 16 + 52, 176 + 50 + 9)
SAVE_BUTTON = (120 + 159 + 36, 176 + 15 + 15)
LIST_FIRST_ITEM = (184 + 16 + 50, 56 + 48 + 10)
LIST_EMPTY_PART = (184 + 16 + 56, 56 + 48 + 200)
GRID_LEFT, GRID_TOP, CELL, PITCH = 17, 16, 50, 51

SAVE_NAME = "我的第一局"
ZUVO, INZUVO = "zuvo.ini", "inzuvo.ini"


class Failure(Exception):
    pass


def cannot_play(exe, tools=TOOLS, missing=()):
    """Why a play cannot run on this machine, logged as a skip, or None when it can: a tool that is
    not installed (and what else the caller found missing), or no game at exe."""
    missing = [t for t in tools if shutil.which(t) is None] + list(missing)
    if missing:
        log("SKIP: missing " + ", ".join(missing) + " (./dev.sh test installs them)")
        return SKIP
    if exe is not None and not os.path.exists(exe):
        log("SKIP: no game at " + exe)
        return SKIP
    return None


def log(text):
    print(text, flush=True)


def check(condition, what):
    if not condition:
        raise Failure(what)
    log("ok: " + what)


def _wait_scale():
    """How many times longer than on a plain build the game may take to answer: a game built with
    the sanitizers runs several times slower, and slower still on a machine busy with other tests
    (KALVO_GAME_SANITIZED, which the build sets); KALVO_E2E_WAIT_SCALE gives any factor by hand."""
    given = os.environ.get("KALVO_E2E_WAIT_SCALE")
    if given:
        return max(1.0, float(given))
    return 5.0 if os.environ.get("KALVO_GAME_SANITIZED") else 1.0


WAIT_SCALE = _wait_scale()


def patience(seconds):
    """A time that the game needs on a plain build, stretched as this run needs it (WAIT_SCALE):
    the limit of a wait, or a silence in which something must not come."""
    return seconds * WAIT_SCALE


# What a wait for the game's own work (a puzzle cut, a clipboard served) may take on a loaded machine: the
# sanitizer build beside other tests. A wait ends at the event; this is only where it gives up.
ROOM = 60.0


def wait_for(probe, what, timeout=15.0, interval=0.2):
    """Polls until probe() gives a true value, which it returns; timeout is for a plain build, and
    stretched by WAIT_SCALE."""
    deadline = time.monotonic() + patience(timeout)
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (patience(timeout), what))
        time.sleep(interval)


# ---- pictures -------------------------------------------------------------------------------

class Picture:
    """Rows of RGB pixels."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def block(self, x0, y0, w, h):
        return [self.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def parse_ppm(data):
    # P6 header: magic, width, height, maximum, each followed by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("unexpected screenshot format")
    width, height = int(fields[1]), int(fields[2])
    return Picture(width, height, data[pos + 1:pos + 1 + width * height * 3])


def read_png_on_white(path):
    """An 8-bit RGB or RGBA PNG, its transparent parts laid on white as the board lays them."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure(path + ": unsupported PNG")
    channels = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        prev = line
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            alpha = px[3] if channels == 4 else 255
            rgb += bytes((v * alpha + 255 * (255 - alpha) + 127) // 255 for v in px[:3])
    return Picture(width, height, bytes(rgb))


def differs(a, b, tolerance=6):
    return any(abs(x - y) > tolerance for x, y in zip(a, b))


# ---- the X session --------------------------------------------------------------------------

class Desktop:
    """Xvfb on a display of its own choosing, openbox on it (unless window_manager is false, for a
    compositor that brings its own), and the tools that drive them."""

    def __init__(self, size, work, shots, window_manager=True):
        self.work, self.shots, self.step, self.runs = work, shots, 0, 0
        self.procs = []
        read_end, write_end = os.pipe()
        self.xvfb = self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                raise Failure("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb did not name its display")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        log("display " + self.display)
        self.env = dict(os.environ, DISPLAY=self.display)
        if not window_manager:
            return
        self._spawn(["openbox"], env=self.env)
        wait_for(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                 "the window manager")

    def _spawn(self, cmd, log_path=None, **kw):
        out = open(log_path, "wb") if log_path else subprocess.DEVNULL
        try:
            proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, **kw)
        finally:
            if log_path:
                out.close()
        self.procs.append(proc)
        return proc

    def run(self, *cmd, check=True, timeout=20, raw=False):
        # The tools wait on the game: xdotool --sync for its windows, xclip for its clipboard.
        result = subprocess.run(cmd, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=patience(timeout))
        if check and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(cmd), result.stderr.decode(errors="replace").strip()))
        return result.stdout if raw else result.stdout.decode(errors="replace")

    def xdo(self, *args, **kw):
        return self.run("xdotool", *[str(a) for a in args], **kw)

    def shot(self, name):
        self.step += 1
        path = os.path.join(self.shots, "%02d-%s.png" % (self.step, name))
        self.run("import", "-window", "root", path)
        log("screenshot " + path)

    def pixels(self, window):
        return parse_ppm(self.run("import", "-window", str(window), "-depth", "8", "ppm:-", raw=True))

    def report(self):
        """What a failure log should show beyond the screenshot; a desktop with a log adds it."""

    def visible(self, pattern="^Kalvo$"):
        return self.xdo("search", "--onlyvisible", "--name", pattern, check=False).split()

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


class Game:
    """One run of the game in the desktop."""

    def __init__(self, desk, exe, files, extra_env=None):
        self.desk, self.files = desk, files
        env = dict(desk.env, QT_QPA_PLATFORM="xcb", **sanitizer_env(desk.work))
        env.pop("QT_SCALE_FACTOR", None)
        env.update(extra_env or {})
        desk.runs += 1
        self.log_path = os.path.join(desk.shots, "game-%d.log" % desk.runs)
        self.proc = desk._spawn([exe], log_path=self.log_path, env=env, cwd=desk.work)

        def shown():
            if self.proc.poll() is not None:
                with open(self.log_path, errors="replace") as f:
                    raise Failure("the game ended at start (status %d):\n%s" % (self.proc.returncode, f.read()[-3000:]))
            return desk.visible()

        self.window = wait_for(shown, "the window titled Kalvo", timeout=60)[0]
        self.scale = int((extra_env or {}).get("QT_SCALE_FACTOR", "1"))
        log("window %s, process %d" % (self.window, self.proc.pid))

    def at(self, x, y):
        return (x * self.scale, y * self.scale)

    def click(self, x, y, button=1):
        px, py = self.at(x, y)
        self.desk.xdo("mousemove", "--window", self.window, px, py, "click", button)
        time.sleep(0.15)

    def key(self, *keys):
        self.desk.xdo("key", "--delay", 60, *keys)
        time.sleep(0.15)

    def picture(self):
        """What the screen shows of the window, in the coordinates that at() gives."""
        return self.desk.pixels(self.window)

    def cell_centre(self, index):
        col, row = divmod(index, 9)
        return (GRID_LEFT + col * PITCH + CELL // 2, GRID_TOP + row * PITCH + CELL // 2)

    def board(self):
        """What each cell shows, in CellIndex order: 'empty', 'text' (a digit not yet a picture) or
        'picture'. Read from the cell's middle, clear of the grid lines and the focus frame."""
        pic = self.picture()
        states = []
        for index in range(81):
            cx, cy = self.at(*self.cell_centre(index))
            half = 16 * self.scale
            block = pic.block(cx - half, cy - half, 2 * half, 2 * half)
            marked = sum(1 for px in block if differs(px, CREAM)) / len(block)
            states.append("empty" if marked < 0.01 else "picture" if marked > 0.4 else "text")
        return states

    def pixel(self, x, y):
        return self.picture().at(*self.at(x, y))

    def menu_then(self, x, y, *keys, button=3):
        """Opens a popup menu with a right click and walks it by keyboard: arrow keys pass over
        separators and disabled items, so the steps do not depend on the menu's pixel layout."""
        before = set(self.desk.xdo("search", "--onlyvisible", "--class", "^kalvo$", check=False).split())
        self.click(x, y, button)
        wait_for(lambda: set(self.desk.xdo("search", "--onlyvisible", "--class", "^kalvo$",
                                           check=False).split()) - before, "the popup menu")
        self.key(*keys)

    def message_box(self, name):
        """Waits for the message box, records it and closes it with Enter."""
        box = wait_for(lambda: [w for w in self.desk.visible() if w != self.window], "a message box")[0]
        self.desk.shot(name)
        self.desk.xdo("windowactivate", "--sync", box, "key", "Return")
        wait_for(lambda: box not in self.desk.visible(), "the message box to close")

    def close_through_window_manager(self, keys=True):
        """Alt+F4, or with keys false the window manager's close asked without a key (wmctrl)."""
        if keys:
            self.desk.xdo("windowactivate", "--sync", self.window)
            self.desk.xdo("key", "alt+F4")
        else:
            self.desk.run("wmctrl", "-i", "-c", self.window)
        try:
            self.proc.wait(timeout=patience(30))
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end after the window manager's close")
        if self.proc.returncode != 0:
            with open(self.log_path, errors="replace") as f:
                raise Failure("the game ended with status %d:\n%s" % (self.proc.returncode, f.read()[-3000:]))
        log("ok: the game ended through the window manager's close")

    def save_as(self, name):
        """Saves the game under a name: popup menu, the name field, "保存", the message."""
        self.menu_then(*self.cell_centre(40), "Down", "Down", "Return")
        wait_for(lambda: not differs(self.pixel(EDIT1[0] + 40, EDIT1[1] - 6), SKY_BLUE, 2), "the save panel")
        self.click(*EDIT1)
        self.key("ctrl+a", "BackSpace")
        way = enter_text(self, name)
        log("name entered by " + way)
        self.desk.shot("save-panel-" + ("ascii" if name.isascii() else "chinese"))
        self.click(*SAVE_BUTTON)
        self.message_box("saved")
        return way


def clipboard_text(game):
    game.key("ctrl+a", "ctrl+c")
    return game.desk.run("xclip", "-o", "-selection", "clipboard", check=False, timeout=5)


def enter_text(game, text):
    """Types into the focused field and reads it back through the clipboard. xdotool types any
    character by binding its keysym to a spare key for the moment, so CJK needs no input method;
    should that not come through, the text is pasted from the X clipboard instead."""
    game.desk.xdo("type", "--delay", 80, text)
    # Read back until the game has taken the keys: a slow game copies what it held before.
    try:
        wait_for(lambda: clipboard_text(game) == text, "the typed name", timeout=2)
        return "xdotool type"
    except Failure:
        pass
    clip = subprocess.Popen(["xclip", "-i", "-selection", "clipboard", "-loops", "1"], env=game.desk.env,
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clip.communicate(text.encode(), timeout=patience(5))
    game.key("ctrl+a", "ctrl+v")
    wait_for(lambda: clipboard_text(game) == text, "the name field to hold " + text, timeout=5)
    log("ok: the name field holds " + text)
    return "the clipboard (xclip, Ctrl+V)"


def read_saves(path):
    """The saves file as {section: {key: value}}, read as the game writes it: GBK, CRLF."""
    sections, current = {}, None
    with open(path, "rb") as f:
        text = f.read().decode("gbk")
    for line in text.split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            key, value = line.split("=", 1)
            current[key] = value
    return sections


def sanitizer_env(work, extra_suppressions=()):
    """For a game built with AddressSanitizer: the sanitizer settings of the test run, less what only
    the X libraries trip over. libxkbcommon-x11 hands strndup keymap names that are not closed by a
    zero byte, which strict string checks call an overflow; and the X session wakes libraries whose
    leaks are theirs (x11-lsan.supp, and any further lists named), added to the run's own
    suppressions. The build says whether the game is sanitized (KALVO_GAME_SANITIZED), so the
    suppressions are added also where the run sets no sanitizer options of its own."""
    env = {}
    asan = os.environ.get("ASAN_OPTIONS")
    if asan:
        env["ASAN_OPTIONS"] = asan.replace("strict_string_checks=1", "strict_string_checks=0")
    here = os.path.dirname(os.path.abspath(__file__))
    ours = [os.path.join(here, name) for name in ("x11-lsan.supp",) + tuple(extra_suppressions)]
    options = [o for o in os.environ.get("LSAN_OPTIONS", "").split(":") if o]
    theirs = [o.split("=", 1)[1] for o in options if o.startswith("suppressions=")]
    if asan or theirs or os.environ.get("KALVO_GAME_SANITIZED"):
        combined = os.path.join(work, "lsan.supp")
        with open(combined, "w") as out:
            for path in theirs + ours:
                with open(path) as f:
                    out.write(f.read() + "\n")
        options = [o for o in options if not o.startswith("suppressions=")] + ["suppressions=" + combined]
        env["LSAN_OPTIONS"] = ":".join(options)
        # Libraries that the game loads and unloads again stay loaded, so that a leak of theirs is
        # reported with their name, which the suppressions can give (wayland-lsan.supp). The
        # sanitizer runtime then comes second among the libraries loaded first; it works as well
        # there, and is told not to refuse.
        keep = os.environ.get("KALVO_KEEP_LOADED")
        if keep and os.path.exists(keep):
            env["LD_PRELOAD"] = keep
            env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS"), "verify_asan_link_order=0") if o)
    return env


def same_file(path, reference):
    with open(path, "rb") as a, open(reference, "rb") as b:
        return a.read() == b.read()


# ---- the plays ------------------------------------------------------------------------------

def play(desk, exe, files, reference):
    exe_folder = os.path.dirname(os.path.realpath(exe))
    zuvo, inzuvo = os.path.join(files, ZUVO), os.path.join(files, INZUVO)

    game = Game(desk, exe, files)
    desk.shot("started")
    # The icon is given once the window's first picture is drawn.
    def icon_sizes():
        icons = desk.run("xprop", "-len", "2000000", "-id", game.window, "_NET_WM_ICON", check=False)
        return set(re.findall(r"Icon \((\d+) x \1\)", icons))

    sizes = wait_for(icon_sizes, "the window icon")
    check({"16", "32", "48", "256"} <= sizes, "the window icon comes in 16, 32, 48 and 256 pixels")
    wait_for(lambda: os.path.exists(zuvo), ZUVO)
    check(same_file(zuvo, reference), "zuvo.ini holds the embedded template library")
    if exe_folder != os.path.realpath(files):
        check(not os.path.exists(os.path.join(exe_folder, ZUVO)), "nothing written beside the installed game")

    game.click(*NEW_GAME)
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()),
                     "the new puzzle's pictures")
    desk.shot("new-game")
    givens = [i for i in range(81) if board[i] == "picture"]
    check(board.count("empty") + len(givens) == 81, "a new game shows %d givens, the rest empty" % len(givens))

    # Digits into two empty cells; moving on repaints the cell, which turns the digit into a picture.
    empties = [i for i in range(81) if board[i] == "empty"]
    typed = {empties[0]: "5", empties[-1]: "8"}
    log("typing into cells %s" % sorted(typed))
    for index, digit in typed.items():
        game.click(*game.cell_centre(index))
        game.key(digit)
    game.click(*game.cell_centre(empties[len(empties) // 2]))
    board = wait_for(lambda: (lambda b: b if all(b[i] == "picture" for i in typed) else None)(game.board()),
                     "the typed digits as pictures")
    desk.shot("digits-typed")

    way = game.save_as(SAVE_NAME)
    saves = read_saves(inzuvo)
    check(SAVE_NAME in saves, "inzuvo.ini holds the save " + SAVE_NAME)
    saved = saves[SAVE_NAME]
    log("saved: %s" % saved)
    shuju, bcdaan, bcmonban = saved.get("shuju", ""), saved.get("bcdaan", ""), saved.get("bcmonban", "")
    check(len(shuju) == len(bcmonban) == len(bcdaan) == 81, "three texts of 81 characters")
    check([i for i in range(81) if bcmonban[i] != "-"] == givens, "the saved givens are the cells with pictures")
    check(all(shuju[i] == d for i, d in typed.items()), "the saved board holds the typed digits")
    check(all(shuju[i] == bcmonban[i] for i in range(81) if i not in typed), "and the givens elsewhere")
    check(all(bcdaan[i] == bcmonban[i] for i in givens), "the solution agrees with the givens")
    check(all(sorted(bcdaan[c * 9:c * 9 + 9]) == list("123456789") for c in range(9)), "the solution is a grid")

    game.close_through_window_manager()
    desk.shot("closed")
    check(not os.path.exists(zuvo), "zuvo.ini is gone after the close")
    check(os.path.exists(inzuvo), "inzuvo.ini stays")

    game = Game(desk, exe, files)
    wait_for(lambda: os.path.exists(zuvo), ZUVO)
    check(same_file(zuvo, reference), "zuvo.ini is written again at the next start")
    game.menu_then(*game.cell_centre(40), "Down", "Return")  # the first enabled item: "读取存档游戏"
    wait_for(lambda: not differs(game.pixel(*LIST_EMPTY_PART), SKY_BLUE, 2), "the load panel")
    desk.shot("load-panel")
    game.menu_then(*LIST_FIRST_ITEM, "Down", "Return")  # "读取游戏" on the list's own menu
    wait_for(lambda: differs(game.pixel(*LIST_EMPTY_PART), SKY_BLUE, 2), "the load panel to close")
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()), "the loaded board")
    desk.shot("loaded")
    check([s == "picture" for s in board] == [c != "-" for c in shuju],
          "the loaded board shows a picture exactly where the save has a digit")

    # What the board now holds, saved again: the three layers came back as they were saved.
    game.save_as("after")
    again = read_saves(inzuvo)
    check(list(again) == [SAVE_NAME, "after"], "the saves file lists both saves in order")
    for key in ("shuju", "bcdaan", "bcmonban"):
        check(again["after"].get(key) == saved[key], key + " is back as it was saved")

    game.close_through_window_manager()
    check(not os.path.exists(zuvo), "zuvo.ini is gone again")
    log("Chinese text entered by " + way)


def play_hidpi(desk, exe, files, resources):
    game = Game(desk, exe, files, {"QT_SCALE_FACTOR": "2"})
    game.click(*NEW_GAME)
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()),
                     "the new puzzle's pictures")
    desk.shot("hidpi-new-game")
    pic = desk.pixels(game.window)
    sharp = [read_png_on_white(os.path.join(resources, "digits", "classic", "%d@2x.png" % d)) for d in range(1, 10)]
    plain = [read_png_on_white(os.path.join(resources, "digits", "classic", "%d.png" % d)) for d in range(1, 10)]

    def distance(cell, ref, factor):
        # Mean difference per channel between the cell's device pixels and the reference, whose
        # pixels are taken factor times over (a plain picture blown up to the cell's size). The
        # rim is left out: the box lines and the focus frame lie over it.
        total = 0
        for y in range(6, 94):
            for x in range(6, 94):
                a, b = cell[y * 100 + x], ref.at(x // factor, y // factor)
                total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
        return total / (88 * 88 * 3)

    for index in [i for i in range(81) if board[i] == "picture"][:6]:
        col, row = divmod(index, 9)
        cell = pic.block(2 * (GRID_LEFT + col * PITCH), 2 * (GRID_TOP + row * PITCH), 100, 100)
        best_sharp = min(distance(cell, ref, 1) for ref in sharp)
        best_plain = min(distance(cell, ref, 2) for ref in plain)
        log("cell %d: %.2f from the @2x picture, %.2f from the plain one doubled" % (index, best_sharp, best_plain))
        check(best_sharp < 1.0 and best_sharp * 4 < best_plain, "cell %d is drawn from its @2x picture" % index)
    game.close_through_window_manager()

def copy_game(exe, work):
    """A copy of the game in its own folder under work, where its INI files will live."""
    files = os.path.join(work, "game")
    os.makedirs(files)
    return shutil.copy2(exe, os.path.join(files, "kalvo")), files


def run_play(shots, make_desk, body, prefix="kalvo-e2e-", limit=110):
    """Runs body(desk, work) on a desktop that make_desk(work) starts, in a private work folder with
    its own runtime and data folders, the screenshots in shots; a failure is logged with a
    screenshot, and the whole run stays inside limit seconds (WAIT_SCALE times that for a sanitized
    game), well inside ctest's limit for the play (a hang ends here rather than there). Returns the
    exit status."""
    def out_of_time(*_):
        raise Failure("the run took over %d s" % limit)

    limit = int(patience(limit))  # inside the test's own time limit, which the build stretches alike
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(limit)
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    work = tempfile.mkdtemp(prefix=prefix)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    os.environ.update(XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(work, "data"), LANG="C.UTF-8")
    desk = None
    try:
        desk = make_desk(work)
        body(desk, work)
        log("1 passed, 0 failed")
        return 0
    except (Failure, subprocess.TimeoutExpired, OSError) as e:
        log("FAILED: %s" % e)
        if desk:
            try:
                desk.shot("failure")
                desk.report()
            except Exception:
                pass
        log("0 passed, 1 failed")
        return 1
    finally:
        signal.alarm(0)
        if desk:
            desk.close()
        shutil.rmtree(work, ignore_errors=True)


def x11_main(doc, play, tools=TOOLS, prefix="kalvo-e2e-"):
    """The command line of a play that needs only the game and a 1024x768 X desktop: --exe and
    --shots read, the tools checked, then play(desk, exe, files) run on a copy of the game. Returns
    the exit status."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    args = parser.parse_args()
    skip = cannot_play(args.exe, tools)
    if skip is not None:
        return skip

    def body(desk, work):
        exe, files = copy_game(args.exe, work)
        play(desk, exe, files)

    return run_play(args.shots, lambda work: Desktop("1024x768", work, args.shots), body, prefix=prefix)

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--resources", required=True, help="the project's resources folder")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--installed", action="store_true", help="run the game where it is")
    parser.add_argument("--hidpi", action="store_true", help="device pixel ratio 2")
    args = parser.parse_args()

    skip = cannot_play(args.exe)
    if skip is not None:
        return skip

    def body(desk, work):
        if args.installed:
            exe, files = args.exe, os.path.join(work, "data", "kalvo")
        else:
            exe, files = copy_game(args.exe, work)
        if args.hidpi:
            play_hidpi(desk, exe, files, args.resources)
        else:
            play(desk, exe, files, os.path.join(args.resources, "zuvo.ini"))

    size = "2048x1536" if args.hidpi else "1024x768"
    return run_play(args.shots, lambda work: Desktop(size, work, args.shots), body)


if __name__ == "__main__":
    sys.exit(main())
