#!/usr/bin/env python3
"""Start-up of the game under load on a real X server with a window manager: when the window is
mapped and when its first picture is finished, for two builds (or two settings of one build) started
alternately, so that both meet the same machine.

    startup_under_load.py DISPLAY ROUNDS BUSY A_CMD B_CMD

DISPLAY is an X server with a window manager running (Xvfb and openbox, say); BUSY busy processes
load the machine while the runs go on; A_CMD and B_CMD are shell commands that start the game in
bench_startup's child mode (`bench_startup --child-game`, an environment setting before it if
wanted). The map comes from the root window's events (xev), the picture from the child's own
report of its first finished paint. Prints each run and the medians of both, in ms after the start.
"""
import os
import shlex
import statistics
import subprocess
import sys
import threading
import time


def main():
    display, rounds, busy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    commands = {"A": sys.argv[4], "B": sys.argv[5]}
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    maps = []
    lock = threading.Lock()
    xev = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=env, stdout=subprocess.PIPE,
                           text=True, bufsize=1)

    def watch():
        for line in xev.stdout:
            if line.startswith("MapNotify"):
                with lock:
                    maps.append(time.monotonic_ns())

    threading.Thread(target=watch, daemon=True).start()
    loads = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(busy)]
    results = {"A": [], "B": []}
    try:
        time.sleep(1)
        for r in range(rounds):
            for name in ("A", "B") if r % 2 == 0 else ("B", "A"):
                with lock:
                    maps.clear()
                start = time.monotonic_ns()
                child = subprocess.run(shlex.split(commands[name]), env=env, capture_output=True, text=True,
                                       timeout=60)
                fields = child.stdout.split()
                if len(fields) < 3:
                    print("run %d %s: no report (%s)" % (r, name, child.stderr.strip()[-200:]))
                    continue
                painted = int(fields[0])
                cpu_ms = int(fields[2]) / 1e6
                time.sleep(0.3)  # the map event, read by the watcher
                with lock:
                    mapped = next((m for m in maps if m >= start), None)
                mapped_ms = (mapped - start) / 1e6 if mapped else float("nan")
                painted_ms = (painted - start) / 1e6
                results[name].append((mapped_ms, painted_ms, cpu_ms))
                print("run %2d %s: mapped %7.1f ms, picture finished %7.1f ms, processor %6.1f ms"
                      % (r, name, mapped_ms, painted_ms, cpu_ms))
    finally:
        for p in loads:
            p.kill()
        xev.kill()
    for name in ("A", "B"):
        got = results[name]
        if got:
            mapped = [m for m, _, _ in got if m == m]
            print("%s: median mapped %.1f ms, picture %.1f ms, processor %.1f ms over %d runs  (%s)"
                  % (name, statistics.median(mapped) if mapped else float("nan"),
                     statistics.median(p for _, p, _ in got), statistics.median(c for _, _, c in got), len(got),
                     commands[name]))


if __name__ == "__main__":
    main()
