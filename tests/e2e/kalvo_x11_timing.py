#!/usr/bin/env python3
"""Kalvo in a real X window on a busy machine: what depends on the timing of X events.

A private Xvfb with openbox, as kalvo_e2e.py sets it up, and a processor load running beside the
game the whole time (one busy process per processor, at the game's own priority), so the game is
often not running when the X server sends it something.

Modes:
  --held-key    a digit held down with the X server's own key repeat (660 ms delay, 25 a second):
                while it is held the cell shows the text (or the picture it had), never the new
                picture; after the release the new picture comes at the next repaint. Once over an
                empty cell, once over a committed digit, and once with the mouse moving the
                selection while the key is down (the release commits the cell current then, and
                only that one).
  --early-close the window manager's close (wmctrl -c, as openbox's close button sends it) at once
                when the window appears, and half a second later, addressed by id and by title:
                each time the game ends promptly and deletes zuvo.ini on its way out.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import argparse
import multiprocessing
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import (cannot_play, CREAM, GRID_LEFT, GRID_TOP, NEW_GAME, PITCH, ZUVO, Desktop, Failure, Game,  # noqa: E402
                       check, copy_game, differs, log, parse_ppm, patience, run_play, sanitizer_env, wait_for)

TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "import")
HOLD = 2.5  # seconds a key is held: over a second and a half of repeats after the 660 ms delay


def burn(stop):
    while not stop.is_set():
        for _ in range(100000):
            pass


class Load:
    """One busy process per processor until stopped."""

    def __init__(self):
        self.stop = multiprocessing.Event()
        self.procs = [multiprocessing.Process(target=burn, args=(self.stop,), daemon=True)
                      for _ in range(os.cpu_count() or 1)]
        for p in self.procs:
            p.start()

    def end(self):
        self.stop.set()
        for p in self.procs:
            p.join(timeout=5)
            if p.is_alive():
                p.kill()


# ---- a held key -----------------------------------------------------------------------------

def inner(game, index):
    """The cell's pixels less a 4-pixel rim, where the box lines and the focus frame lie; only
    these are read, so that a reading is quick on a busy machine."""
    col, row = divmod(index, 9)
    x, y = GRID_LEFT + col * PITCH + 4, GRID_TOP + row * PITCH + 4
    data = game.desk.run("import", "-window", str(game.window), "-crop", "42x42+%d+%d" % (x, y), "-depth", "8",
                         "ppm:-", raw=True)
    return parse_ppm(data).block(0, 0, 42, 42)


def cell_state(game, index):
    """'empty', 'text' or 'picture', as Game.board() tells them apart."""
    block = inner(game, index)[4 * 42:38 * 42]
    marked = sum(1 for px in block if differs(px, CREAM)) / len(block)
    return "empty" if marked < 0.01 else "picture" if marked > 0.4 else "text"


def same_picture(a, b):
    return sum(1 for p, q in zip(a, b) if differs(p, q)) < 20


def hold(game, index, key, during, move_to=None):
    """Holds a key down on a cell for HOLD seconds, calling during() several times while it is down;
    with move_to, a click makes that cell current half-way through the hold."""
    game.click(*game.cell_centre(index))
    desk = game.desk
    start = time.monotonic()
    desk.xdo("keydown", key)
    try:
        probes = 0
        while time.monotonic() - start < HOLD - 0.3:
            if move_to is not None and time.monotonic() - start > HOLD / 2:
                desk.xdo("mousemove", "--window", game.window, *game.cell_centre(move_to), "click", 1)
                move_to = None
            if time.monotonic() - start > 0.9:
                during(time.monotonic() - start)
                probes += 1
            time.sleep(0.05)
    finally:
        desk.xdo("keyup", key)
    check(probes >= 2, "the cell was read %d times while the key was held" % probes)


def held_key(desk, exe, files):
    game = Game(desk, exe, files)
    # The X server's own key repeat, as a desktop sets it.
    desk.run("xset", "r", "rate", "660", "25", check=False)
    game.click(*NEW_GAME)
    board = wait_for(lambda: (lambda b: b if b.count("picture") >= 19 else None)(game.board()),
                     "the new puzzle's pictures")
    empties = [i for i in range(81) if board[i] == "empty"]
    empty, committed, moved_from, moved_to, away = empties[0], empties[1], empties[2], empties[3], empties[-1]

    # A committed 4 to hold another digit over.
    game.click(*game.cell_centre(committed))
    game.key("4")
    game.click(*game.cell_centre(away))
    wait_for(lambda: cell_state(game, committed) == "picture", "the committed 4's picture")

    load = Load()
    try:
        # An empty cell: the held digit shows as text the whole time, never as its picture.
        def as_text(t):
            state = cell_state(game, empty)
            check(state == "text", "%.1f s into the hold the empty cell shows the text (%s)" % (t, state))

        hold(game, empty, "7", as_text)
        desk.shot("held-over-empty-released")
        check(cell_state(game, empty) == "text", "just after the release the cell still shows the text")
        game.click(*game.cell_centre(away))
        wait_for(lambda: cell_state(game, empty) == "picture", "the released digit's picture after a repaint")

        # A committed 4: the held 7 lies hidden under the 4's picture until the release.
        game.click(*game.cell_centre(committed))
        four = inner(game, committed)

        def old_picture(t):
            check(same_picture(inner(game, committed), four),
                  "%.1f s into the hold the committed cell shows the 4's picture" % t)

        hold(game, committed, "7", old_picture)
        game.click(*game.cell_centre(away))
        wait_for(lambda: not same_picture(inner(game, committed), four), "the 7's picture after a repaint")
        check(cell_state(game, committed) == "picture", "the committed cell shows a picture")

        # The mouse makes another empty cell current while the key is down: the repeats type into
        # that cell from then on, and the release commits it alone; the cell typed in first keeps
        # its digit as text.
        def not_committed(t):
            check(cell_state(game, moved_from) != "picture", "%.1f s into the hold no picture in the typed cell" % t)

        hold(game, moved_from, "3", not_committed, move_to=moved_to)
        game.click(*game.cell_centre(away))
        # The click repaints both cells: once the committed one shows its picture, the other has been
        # repainted too, however long the repaint took on a busy machine.
        try:
            wait_for(lambda: cell_state(game, moved_to) == "picture", "the cell moved to as a picture")
        except Failure:
            pass  # the check below says what was shown
        states = cell_state(game, moved_from), cell_state(game, moved_to)
        log("after the release: typed cell %s, cell moved to %s" % states)
        check(states == ("text", "picture"),
              "after the release the cell typed in first holds its text, the cell moved to is committed")
        desk.shot("held-keys-done")
    finally:
        load.end()
    game.close_through_window_manager()


# ---- an early close -------------------------------------------------------------------------

def early_close(desk, exe, files):
    """Each close goes to the window openbox manages: the window that has become visible, by its id,
    or by its title through the window manager's client list. Qt also gives its hidden client
    leader window (1x1, never mapped) the application's name, "Kalvo"; openbox does not manage it
    and ignores a close sent there, so the window is looked for among the visible ones only."""
    zuvo = os.path.join(files, ZUVO)
    load = Load()
    try:
        for delay, by_title in ((0.0, False), (0.5, False), (0.0, True), (0.5, True), (0.0, False), (0.5, True)):
            env = dict(desk.env, QT_QPA_PLATFORM="xcb", **sanitizer_env(desk.work))
            proc = desk._spawn([exe], env=env, cwd=files)
            window = wait_for(lambda: desk.visible(), "the window titled Kalvo", timeout=60, interval=0.01)[0]
            appeared = time.monotonic()
            time.sleep(delay)
            desk.run(*(("wmctrl", "-F", "-c", "Kalvo") if by_title else ("wmctrl", "-i", "-c", window)))
            asked = time.monotonic()
            how = "by title" if by_title else "by id"
            try:
                proc.wait(timeout=patience(5))
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                raise Failure("the game did not end within %.0f s of a close (%s) asked %.2f s after its window "
                              "appeared" % (patience(5), how, asked - appeared))
            check(proc.returncode == 0 and not os.path.exists(zuvo),
                  "closed (%s) %.2f s after its window appeared, the game ended in %.2f s, status %d, "
                  "zuvo.ini deleted" % (how, asked - appeared, time.monotonic() - asked, proc.returncode))
    finally:
        load.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the game's executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    what = parser.add_mutually_exclusive_group(required=True)
    what.add_argument("--held-key", action="store_true")
    what.add_argument("--early-close", action="store_true")
    args = parser.parse_args()

    tools = TOOLS + (("xset",) if args.held_key else ("wmctrl",))
    skip = cannot_play(args.exe, tools)
    if skip is not None:
        return skip

    def body(desk, work):
        exe, files = copy_game(args.exe, work)
        (held_key if args.held_key else early_close)(desk, exe, files)

    return run_play(args.shots, lambda work: Desktop("1024x768", work, args.shots), body)

if __name__ == "__main__":
    sys.exit(main())
