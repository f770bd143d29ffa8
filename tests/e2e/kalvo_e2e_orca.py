#!/usr/bin/env python3
"""The game heard through a real screen reader: Orca, its speech read from its own debug log.

The desktop of kalvo_e2e.py (Xvfb, openbox, xdotool) with a private session bus that starts the
accessibility bus (at-spi2-core), speech-dispatcher with its dummy output module, and Orca started
on them with a debug log; what Orca says is what the log's "SPEECH OUTPUT" lines hold. The script
presses keys as a player does and waits for Orca's words, never for a clock; it reads the board's
cells over the accessibility bus only to choose where to go.

  Ctrl+N       the cell under the keyboard named, and that the game is new
  a given      a digit typed on it: the cell and why nothing changed
  an empty     a digit typed: the cell with its new digit and whose it is, once
  Ctrl+Z       the cell emptied again, once
  Ctrl+1       the cell with its pencil mark
  Down         the whole row, then the column of the cell under the keyboard
  saving       the panel and its box heard by their names; "保存完成！" heard as a message, not
               an alert
  the saves    the load panel and its list heard by their names; Down in the list says the save

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import argparse
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import TOOLS, Desktop, Failure, Game, cannot_play, check, copy_game, log, run_play  # noqa: E402
import kalvo_e2e_ear as ear  # noqa: E402

SPEECHD_MODULES = "/usr/lib/speech-dispatcher-modules"
ORCA_PYTHON = "/usr/bin/python3"  # the Python that Debian's Orca and its modules are installed for
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{.*)?$")


class Orca:
    """speech-dispatcher on its dummy module and Orca on the desktop's buses, with Orca's debug log:
    what Orca says, in order."""

    def __init__(self, desk, work):
        self.log_path = os.path.join(desk.shots, "orca-debug.out")
        conf = os.path.join(work, "speechd")
        os.makedirs(conf)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            # No sound: the dummy module plays nothing, and libao opens no device it needs.
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n')
        socket = os.path.join(work, "speechd.sock")
        env = dict(desk.env, SPEECHD_ADDRESS="unix_socket:" + socket)
        speechd = desk._spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                               "--module-dir", SPEECHD_MODULES, "--communication-method", "unix_socket",
                               "--socket-path", socket, "--log-dir", work],
                              log_path=os.path.join(desk.shots, "speechd.out"), env=env)
        wait_for(lambda: os.path.exists(socket) or speechd.poll() is not None, "speech-dispatcher", LONG)
        if speechd.poll() is not None:
            raise Failure("speech-dispatcher ended at start")
        prefs = os.path.join(work, "orca-prefs")
        os.makedirs(prefs)
        # Orca writes its log through a block buffer, which would hold back what it says until more
        # follows: it is started with its log file opened line-buffered.
        orca = shutil.which("orca")
        start = ("import builtins, runpy, sys\n"
                 "_open = builtins.open\n"
                 "def _lines(file, mode='r', buffering=-1, *args, **kw):\n"
                 "    return _open(file, mode, 1 if file == sys.argv[-1] and 'w' in mode else buffering, *args, **kw)\n"
                 "builtins.open = _lines\n"
                 "sys.argv = [%r] + sys.argv[1:]\n"
                 "runpy.run_path(%r, run_name='__main__')\n" % (orca, orca))
        self.proc = desk._spawn([ORCA_PYTHON, "-c", start, "--replace", "--user-prefs", prefs,
                                 "--debug-file", self.log_path],
                                log_path=os.path.join(desk.shots, "orca.out"), env=env)
        self.pos = 0
        self.said = []
        self.hear("Screen reader on", "Orca ready")

    def _read(self):
        try:
            with open(self.log_path, "rb") as f:
                f.seek(self.pos)
                data = f.read()
        except FileNotFoundError:
            data = b""
        end = data.rfind(b"\n") + 1
        self.pos += end
        for line in data[:end].decode(errors="replace").splitlines():
            m = SPOKEN.search(line)
            if m:
                self.said.append(m[1])
        if self.proc.poll() is not None:
            raise Failure("Orca ended (status %d)" % self.proc.returncode)

    def mark(self):
        """Where the next words will be: what was said before is no part of what follows."""
        self._read()
        return len(self.said)

    def hear(self, words, what, since=0, exact=False):
        """Waits until Orca says words (an utterance that holds them, is them with exact, or that
        matches them when they are a compiled pattern) after position since; returns its position."""
        def matches(said):
            if isinstance(words, re.Pattern):
                return words.match(said.rstrip(".")) is not None
            return said.rstrip(".") == words if exact else words in said

        def heard():
            self._read()
            for i in range(since, len(self.said)):
                if matches(self.said[i]):
                    return i + 1
            return None
        return wait_for(heard, "Orca to say %r (%s); it said %r" % (words, what, self.said[since:]), LONG,
                        interval=0.05) - 1

    def between(self, start, end):
        self._read()
        return self.said[start:end]


LONG = 60.0  # a sanitized game on a loaded machine; the waits end at the words, not at this


def wait_for(probe, what, timeout, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


class Board:
    """The cells' names over the accessibility bus, asked afresh each time: the object of a cell
    changes when the cell does."""

    def __init__(self, reader):
        self.reader = reader
        self.app = wait_for(lambda: reader.application("kalvo"), "the game on the accessibility bus", LONG)
        self.table = wait_for(lambda: (reader.find(self.app, lambda o: reader.role(o) == ear.ROLE_TABLE) or [None])[0],
                              "the board as a table", LONG)

    def name(self, r, c):
        ref = tuple(self.reader.call(self.table, "org.a11y.atspi.Table", "GetAccessibleAt",
                                     ear.GLib.Variant("(ii)", (r, c)))[0])
        return self.reader.name(ref)

    def digits(self):
        return [[self.name(r, c).split("，")[1] for c in range(9)] for r in range(9)]


def play(desk, orca, board):
    def key(*keys):
        desk.xdo("key", "--delay", 60, *keys)

    def say(keys, words, what, exact=False):
        start = orca.mark()
        key(*keys)
        return start, orca.hear(words, what, start, exact)

    where = [0, 0]

    def move(r, c):
        """One key at a time, each heard before the next: after a step to another row Orca reads the
        row and ends with the cell's column; after a step along the row, it says the cell."""
        while where[0] != r:
            down = r > where[0]
            where[0] += 1 if down else -1
            say(["Down" if down else "Up"], re.compile("^第%d列(，.*)?$" % (where[1] + 1)),
                "the step to row %d" % (where[0] + 1))
        while where[1] != c:
            right = c > where[1]
            where[1] += 1 if right else -1
            say(["Right" if right else "Left"],
                re.compile("^第%d行第%d列，[^，]*$" % (where[0] + 1, where[1] + 1)),
                "the step to column %d" % (where[1] + 1))

    # The window, then the board and the cell under the keyboard: Orca is ready for the keys.
    orca.hear("第1行第1列，空", "the cell under the keyboard", orca.hear("Kalvo frame", "the window by its title"))
    start, at = say(["ctrl+n"], "新游戏", "a game started by Ctrl+N")
    check(orca.between(at, at + 1)[0].startswith("第1行第1列，"), "a new game is heard with the cell's words: %r"
          % orca.between(start, at + 1))
    cells = board.digits()
    given = next((r, c) for r in range(9) for c in range(9) if cells[r][c] != "空")
    empty = next((r, c) for r in range(1, 9) for c in range(9) if cells[r][c] == "空" and cells[r - 1][c] == "空")

    move(*given)
    digit = "5" if cells[given[0]][given[1]] != "5" else "6"
    refused = "第%d行第%d列，%s，题目数字不能改" % (given[0] + 1, given[1] + 1, cells[given[0]][given[1]])
    say([digit], refused, "a digit typed on a given", exact=True)
    log("ok: a refused digit is heard: " + refused)

    move(*empty)
    place = "第%d行第%d列，" % (empty[0] + 1, empty[1] + 1)
    start, at = say(["7"], place + "7", "a digit typed", exact=True)
    check(orca.hear("你填的数字", "whose digit", at) == at + 1, "the typed digit is heard as the player's")
    # What comes next ends what the digit said: its words once.
    undo_start, undone = say(["ctrl+z"], place + "空", "Ctrl+Z", exact=True)
    typed = orca.between(start, undo_start)
    check(sum(1 for w in typed if w.rstrip(".") == place + "7") == 1, "the typed digit is heard once: %r" % typed)
    log("ok: Ctrl+Z is heard: " + place + "空")

    mark_start, marked = say(["ctrl+1"], place + "笔记：1", "Ctrl+1", exact=True)
    check(sum(1 for w in orca.between(undo_start, mark_start) if w.rstrip(".") == place + "空") == 1,
          "the undone cell is heard once")
    log("ok: the mark is heard: " + place + "笔记：1")

    # Up reads the row above; the cell under the keyboard says its column last.
    row_start = orca.mark()
    key("Up")
    column = "第%d列" % (empty[1] + 1)
    orca.hear(column, "the column after the row", row_start, exact=True)
    row = orca.between(row_start, orca.mark())
    check(("第%d行第1列，" % empty[0]) in row[0], "Up reads the row above from its first cell: %r" % row)
    where[:] = [empty[0] - 1, empty[1]]

    # Saving by the keys: the panel and its box by their names, the box's words as a message.
    def save(name):
        say(["shift+F10", "Down", "Down"], "保存当前游戏", "the menu item 保存当前游戏", exact=True)
        start, _ = say(["Return"], "输入保存游戏名称：", "the name box by its label")
        check(any("保存当前游戏 panel" in w for w in orca.between(start, orca.mark())),
              "the save panel is heard by its name")
        key("ctrl+a")
        start, at = say([name, "Return"], "保存完成！", "the box after saving")
        words = orca.between(start, orca.mark())
        check(not any("alert" in w.lower() for w in words), "the box is heard as a message, not an alert: %r" % words)
        check(any(w.startswith("Kalvo dialog") for w in words), "the box is heard as a dialog captioned Kalvo")
        say(["Return"], "第%d行第%d列，" % (where[0] + 1, where[1] + 1), "the board after the box")

    save("a")
    save("b")
    log("ok: 保存完成！ is heard as a message")
    say(["shift+F10", "Down", "Down", "Down"], "读取存档游戏", "the menu item 读取存档游戏", exact=True)
    start, _ = say(["Return"], "选择存档的游戏名称：", "the list of saves by its label")
    check(any("读取存档游戏 panel" in w for w in orca.between(start, orca.mark())), "the load panel is heard")
    say(["Down"], "b", "Down in the list of saves", exact=True)
    say(["Up"], "a", "Up in the list of saves", exact=True)
    log("ok: Up and Down in the list of saves are heard")
    say(["Escape"], "第%d行第%d列，" % (where[0] + 1, where[1] + 1), "the board after the panel")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots and Orca's log")
    args = parser.parse_args()

    missing = [ear.with_gi()] if ear.with_gi() else []
    if not os.path.exists(ear.BUS_LAUNCHER):
        missing.append("at-spi2-core")
    if not os.path.exists(os.path.join(SPEECHD_MODULES, "sd_dummy")):
        missing.append("speech-dispatcher's dummy module")
    skip = cannot_play(args.exe, TOOLS + ("dbus-daemon", "orca", "speech-dispatcher"), missing)
    if skip is not None:
        return skip

    def body(desk, work):
        exe, files = copy_game(args.exe, work)
        reader = ear.Reader(ear.start_session_bus(desk, work))
        orca = Orca(desk, work)
        game = Game(desk, exe, files, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        desk.xdo("windowactivate", "--sync", game.window)
        play(desk, orca, Board(reader))
        desk.shot("played")
        game.close_through_window_manager()

    return run_play(args.shots, lambda work: Desktop("1024x768", work, args.shots), body, prefix="kalvo-orca-",
                    limit=250)


if __name__ == "__main__":
    sys.exit(main())
