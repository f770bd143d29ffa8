#!/usr/bin/env python3
"""A whole game played by ear: the keyboard alone, and only what a screen reader reads.

The desktop of kalvo_e2e.py (Xvfb, openbox, xdotool), or with --wayland the weston of
kalvo_e2e_wayland.py, with a private session bus that starts the accessibility bus (at-spi2-core). The script reads the game as a screen reader does, over that bus:
the tree of accessible objects, their names and descriptions, and the events the game sends. It
never looks at a pixel.

  level      Tab to the levels, Up to "学前"; read back as the checked radio button
  Ctrl+N     the game starts and the reader's focus lands on a cell, named by its place
  the board  learnt from the 81 cells' names; each name's place matches its row and column
  Shift+F3   the next step read from its box; after the box, the reader is on a cell again
  F9         the selected cell's row, column and box, checked against the board learnt
  Shift+F9   how many of each digit are placed
  arrows     each move names the new cell, never the one left
  F3         the hint, heard as the cell's new name
  digits     each typed digit heard once as the cell's new name; the rest solved by a small solver
  F2         "核查答案" read back as the verdict text

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import (TOOLS, Desktop, Failure, Game, cannot_play, check, copy_game, log,  # noqa: E402
                       patience, run_play)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from sudoku import solve  # noqa: E402

try:
    import gi

    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
except (ImportError, ValueError):
    Gio = GLib = None

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ROLE_CHECK_BOX, ROLE_LABEL, ROLE_RADIO_BUTTON, ROLE_TABLE, ROLE_TABLE_CELL = 7, 29, 44, 55, 56
STATE_CHECKED = 4
PLACE = re.compile(r"^第(\d)行第(\d)列，(.)$")
VERDICT_RIGHT = "真棒！你答对了  ^o^  ！！！"


def with_gi():
    """This script needs GObject's D-Bus client; the test may be started by a Python without it,
    beside a system Python with it: that one runs the script then."""
    if Gio is not None:
        return None
    for other in ("/usr/bin/python3", "/bin/python3"):
        if os.path.exists(other) and os.path.realpath(other) != os.path.realpath(sys.executable):
            if subprocess.run([other, "-c", "import gi"], capture_output=True).returncode == 0:
                os.execv(other, [other] + sys.argv)
    return "python3-gi"


class Reader:
    """A screen reader's view of the game: the accessibility bus, the tree and the events."""

    def __init__(self, address):
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self.events = []
        self.history = []  # every event, kept when the events are taken
        self.bus.signal_subscribe(None, None, None, None, None, Gio.DBusSignalFlags.NONE, self._signal)
        # Toolkits send only the events that some listener has asked the registry for.
        for event in ("object:", "focus:", "window:"):
            self.call(("org.a11y.atspi.Registry", "/org/a11y/atspi/registry"), "org.a11y.atspi.Registry",
                      "RegisterEvent", GLib.Variant("(sass)", (event, [], "")))

    def _signal(self, _conn, sender, path, interface, member, params):
        if interface.startswith("org.a11y.atspi.Event."):
            self.events.append((sender, path, member, params.unpack()))
            self.history.append(self.events[-1])

    def pump(self, seconds=0.0):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.02)

    def call(self, ref, interface, method, args=None):
        reply = self.bus.call_sync(ref[0], ref[1], interface, method, args, None, Gio.DBusCallFlags.NONE,
                                   int(patience(5) * 1000), None)
        return reply.unpack()

    def prop(self, ref, name):
        return self.call(ref, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", name)))[0]

    def name(self, ref):
        return self.prop(ref, "Name")

    def description(self, ref):
        return self.prop(ref, "Description")

    def role(self, ref):
        return self.call(ref, "org.a11y.atspi.Accessible", "GetRole")[0]

    def states(self, ref):
        words = self.call(ref, "org.a11y.atspi.Accessible", "GetState")[0]
        return {i + 32 * w for w, bits in enumerate(words) for i in range(32) if bits >> i & 1}

    def children(self, ref):
        return [tuple(c) for c in self.call(ref, "org.a11y.atspi.Accessible", "GetChildren")[0]]

    def find(self, ref, test, depth=8):
        """The objects under ref, breadth first, that test accepts."""
        found, level = [], [ref]
        for _ in range(depth):
            following = []
            for node in level:
                for child in self.children(node):
                    if test(child):
                        found.append(child)
                    following.append(child)
            level = following
        return found

    def application(self, name):
        desktop = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        for app in self.children(desktop):
            if self.name(app).lower() == name:
                return app
        return None

    def wait(self, probe, what, timeout=10.0):
        """Until probe() gives a true value, which it returns; timeout is for a plain build."""
        deadline = time.monotonic() + patience(timeout)
        while True:
            self.pump()
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out after %.0f s waiting for %s" % (patience(timeout), what))
            time.sleep(0.05)

    def take(self):
        self.pump()
        taken, self.events = self.events, []
        return taken


def focused(events):
    """The objects that took the reader's focus, in order."""
    return [(sender, path) for sender, path, member, args in events
            if member == "StateChanged" and args[0] == "focused" and args[1] == 1]


def renamed(events, reader):
    """The new names told, in order: the event's own, or the object's now where the event carries
    the object in place of its name."""
    names = []
    for sender, path, member, args in events:
        if member != "PropertyChange" or args[0] != "accessible-name":
            continue
        if isinstance(args[3], str) and args[3]:
            names.append(args[3])
            continue
        try:
            names.append(reader.name((sender, path)))
        except GLib.Error:
            pass  # an object that is gone, since told again under a new one
    return names


class Player:
    """The game played through the reader."""

    def __init__(self, desk, game, reader):
        self.desk, self.game, self.reader = desk, game, reader
        self.app = reader.wait(lambda: reader.application("kalvo"), "the game on the accessibility bus")
        self.table = reader.wait(lambda: (reader.find(self.app, lambda o: reader.role(o) == ROLE_TABLE) or [None])[0],
                                 "the board as a table")
        self.places = {}  # the cells' objects met so far, by path: a cell changed under the keyboard
        self.where = None  # gets a new object, which the reader follows as a move of the focus

    def cell(self, place):
        """The cell's object as it is now."""
        ref = tuple(self.reader.call(self.table, "org.a11y.atspi.Table", "GetAccessibleAt",
                                     GLib.Variant("(ii)", place))[0])
        self.places[ref[1]] = place
        return ref

    def place_of(self, ref):
        """The row and column of a cell's object, or None for what is not a cell of the board (or a
        cell's object that is gone)."""
        if ref[1] not in self.places:
            try:
                if self.reader.role(ref) != ROLE_TABLE_CELL:
                    return None
                index = self.reader.call(ref, "org.a11y.atspi.Accessible", "GetIndexInParent")[0]
            except GLib.Error:
                return None
            self.places[ref[1]] = divmod(index, 9)
        return self.places[ref[1]]

    def key(self, *keys):
        self.desk.xdo("key", "--delay", 40, *keys)

    def cell_focus(self, what, expected=None, settle=0.4):
        """Waits until the reader's focus is on a cell (the expected one, if given) and stays there:
        the last object focused is that cell. Returns its row and column and its name."""
        seen = []

        def landed():
            seen.extend((ref, self.place_of(ref)) for ref in focused(self.reader.take()))
            if not seen or seen[-1][1] is None:
                return None
            place = seen[-1][1]
            return place if expected is None or place == expected else None

        self.reader.wait(landed, what)
        self.reader.pump(patience(settle))
        seen.extend((ref, self.place_of(ref)) for ref in focused(self.reader.take()))
        place = seen[-1][1]
        if place is None:
            raise Failure(what + ": the reader ends on %r, not on a cell" % self.reader.name(seen[-1][0]))
        name = self.reader.name(self.cell(place))
        m = PLACE.match(name)
        check(m is not None and (int(m[1]) - 1, int(m[2]) - 1) == place,
              what + ": the cell says its place: " + name)
        self.where = place
        return place, name

    def read_board(self):
        board = []
        for r in range(9):
            for c in range(9):
                name = self.reader.name(self.cell((r, c)))
                m = PLACE.match(name)
                if not m or (int(m[1]) - 1, int(m[2]) - 1) != (r, c):
                    raise Failure("cell %d,%d is named %r" % (r, c, name))
                board.append(0 if m[3] == "空" else int(m[3]))
        return board

    def box(self, keys, what, lands=None):
        """Presses the keys, reads the message box they open and closes it with Enter; the reader
        is then on a cell again: the selected one, or one of those that lands(text) gives. Returns
        the box's text."""
        windows = len(self.reader.children(self.app))
        self.reader.take()
        self.key(*keys)
        self.reader.wait(lambda: len(self.reader.children(self.app)) > windows, what + "'s box")
        dialog = self.reader.children(self.app)[-1]
        check(self.reader.name(dialog) == "Kalvo", what + ": the box is captioned Kalvo")
        labels = self.reader.wait(
            lambda: [t for t in (self.reader.name(o) for o in self.reader.find(
                dialog, lambda o: self.reader.role(o) == ROLE_LABEL)) if t], what + "'s text")
        text = max(labels, key=len)
        log("%s says: %s" % (what, text.replace("\n", " / ")))
        self.key("Return")
        self.reader.wait(lambda: len(self.reader.children(self.app)) == windows, what + "'s box to close")
        places = lands(text) if lands else {self.where}
        place, _ = self.cell_focus("after " + what + "'s box")
        check(place in places, "after %s's box the reader is on %d,%d" % ((what,) + place))
        return text

    def move_to(self, target):
        """Arrow keys from the current cell; every focus on the way names a cell of the way."""
        r, c = self.where
        keys = ["Down" if target[0] > r else "Up"] * abs(target[0] - r) + \
               ["Right" if target[1] > c else "Left"] * abs(target[1] - c)
        if not keys:
            return
        self.reader.take()
        self.key(*keys)
        self.cell_focus("moved to %d,%d" % target, target, settle=0.0)

    def type_digit(self, digit, board):
        r, c = self.where
        self.reader.take()
        self.key(str(digit))
        expected = "第%d行第%d列，%d" % (r + 1, c + 1, digit)
        self.reader.wait(lambda: self.reader.name(self.cell((r, c))) == expected, expected)
        board[r * 9 + c] = digit


def house_words(board, r, c):
    def cells(places):
        return " ".join(str(board[a * 9 + b]) if board[a * 9 + b] else "空" for a, b in places)

    br, bc = r // 3 * 3, c // 3 * 3
    return "第%d行：%s\n第%d列：%s\n第%d宫：%s" % (
        r + 1, cells((r, k) for k in range(9)), c + 1, cells((k, c) for k in range(9)),
        br + bc // 3 + 1, cells((br + a, bc + b) for a in range(3) for b in range(3)))


def play_by_ear(desk, game, reader):
    player = Player(desk, game, reader)

    # The level by keys: Tab from the board to the levels, Up to the first.
    player.key("Tab", "Up")
    preschool = reader.find(player.app, lambda o: reader.role(o) == ROLE_RADIO_BUTTON and reader.name(o) == "学前")
    check(len(preschool) == 1, "the level 学前 is a radio button")
    reader.wait(lambda: STATE_CHECKED in reader.states(preschool[0]), "学前 to be checked")

    reader.take()
    player.key("ctrl+n")
    place, name = player.cell_focus("a game started by Ctrl+N")
    log("the reader is on " + name)
    desk.shot("started")

    board = player.read_board()
    empty = board.count(0)
    check(33 <= empty <= 36, "the board read from the names: %d empty cells, as 学前 leaves" % empty)
    given_cell = next((r, c) for r in range(9) for c in range(9) if board[r * 9 + c])
    # The keyboard's cell may say its column first, for a reader that has read its row.
    check(reader.description(player.cell(given_cell)).endswith("题目数字"), "a given says 题目数字")

    # The next step, as a player who asks for it: its cell and digit read from the box.
    def step_cell(text):
        m = re.search(r"第(\d)行第(\d)列可以填", text)
        return {player.where} | ({(int(m[1]) - 1, int(m[2]) - 1)} if m else set())

    # The reader stays on the selected cell, or goes with the selection where the step names a cell.
    step = player.box(["shift+F3"], "Shift+F3", step_cell)
    m = re.search(r"第(\d)行第(\d)列可以填 (\d)", step)
    check(m is not None, "the next step names a cell and a digit")
    target, digit = (int(m[1]) - 1, int(m[2]) - 1), int(m[3])
    player.move_to(target)
    check(player.box(["F9"], "F9") == house_words(board, *target), "F9 reads the row, column and box as learnt")
    player.type_digit(digit, board)
    reader.wait(lambda: reader.description(player.cell(target)) == "你填的数字", "the digit committed")
    counts = player.box(["shift+F9"], "Shift+F9")
    check("%d：%d个" % (digit, board.count(digit)) in counts, "Shift+F9 counts the digit %d" % digit)

    # The hint on the next empty cell, heard as that cell's new name.
    hinted = next((r, c) for r in range(9) for c in range(9) if board[r * 9 + c] == 0)
    player.move_to(hinted)
    reader.take()
    player.key("F3")
    m = reader.wait(lambda: re.match(r"^第%d行第%d列，(\d)$" % (hinted[0] + 1, hinted[1] + 1),
                                     reader.name(player.cell(hinted))), "the hint")
    board[hinted[0] * 9 + hinted[1]] = int(m[1])
    log("the hint gave %s" % m[1])

    # The rest from the board as heard, row by row, back and forth.
    solution = list(board)
    check(solve(solution), "the board heard has a solution")
    reader.take()
    start = len(reader.history)
    typed = []
    for r in range(9):
        for c in (range(9) if r % 2 == 0 else range(8, -1, -1)):
            if board[r * 9 + c] == 0:
                player.move_to((r, c))
                player.type_digit(solution[r * 9 + c], board)
                typed.append("第%d行第%d列，%d" % (r + 1, c + 1, solution[r * 9 + c]))
    # Every typed cell told at least once (the last may still be on its way), then a moment more in
    # which a second telling would come.
    reader.wait(lambda: set(typed) <= set(renamed(reader.history[start:], reader)),
                "each typed digit told as its cell's new name")
    reader.pump(patience(0.5))
    names = renamed(reader.history[start:], reader)
    once = all(names.count(name) == 1 for name in typed)
    check(once, "each of the %d digits typed was told once as its cell's new name" % len(typed))
    check(player.read_board() == solution, "the board heard is the solution")
    desk.shot("filled")

    verdict = player.box(["F2"], "核查答案 (F2)")
    check(verdict == VERDICT_RIGHT, "核查答案 says: " + verdict)


def start_session_bus(desk, work):
    """A private session bus, which starts the accessibility bus when the game asks for it. Gives
    the address of the accessibility bus."""
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            env=desk.env)
    desk.procs.append(proc)
    address = proc.stdout.readline().decode().strip()
    if not address:
        raise Failure("the session bus did not start")
    desk.env["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    session = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                              Gio.DBusCallFlags.NONE, 20000, None)
    # Screen reader on: toolkits that ask the bus whether one is running are told so.
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))), None,
                      Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--wayland", action="store_true", help="on weston, the game on Qt's wayland platform")
    args = parser.parse_args()

    missing = [with_gi()] if with_gi() else []
    if not os.path.exists(BUS_LAUNCHER):
        missing.append("at-spi2-core")
    tools = TOOLS + ("dbus-daemon",)
    if args.wayland:
        import kalvo_e2e_wayland as wayland
        tools = wayland.TOOLS + ("dbus-daemon",)
        if not wayland.wayland_platform_installed():
            missing.append("Qt's wayland platform (qt6-wayland)")
    skip = cannot_play(args.exe, tools, missing)
    if skip is not None:
        return skip

    def body(desk, work):
        exe, files = copy_game(args.exe, work)
        reader = Reader(start_session_bus(desk, work))
        if args.wayland:
            os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            game = wayland.WaylandGame(desk, exe, files)
            game.wait_active()
            play_by_ear(desk, game, reader)
            game.key_until(["ctrl+q"], lambda: game.proc.poll() is not None, "the end of the game (Ctrl+Q)")
            check(game.proc.returncode == 0, "the game ended by Ctrl+Q")
        else:
            game = Game(desk, exe, files, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
            desk.xdo("windowactivate", "--sync", game.window)
            play_by_ear(desk, game, reader)
            game.close_through_window_manager()

    def make_desk(work):
        return wayland.Weston(work, args.shots) if args.wayland else Desktop("1024x768", work, args.shots)

    return run_play(args.shots, make_desk, body, prefix="kalvo-ear-")


if __name__ == "__main__":
    sys.exit(main())
