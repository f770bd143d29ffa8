#!/usr/bin/env python3
"""Start-up on a real X server with a window manager: when each window is mapped and when its first
picture is finished, and the peak memory then, for two or more commands started in turn, so that all
meet the same machine.

    startup_under_load.py [--buses] [--versus X/Y ...] DISPLAY ROUNDS BUSY CMD CMD [CMD ...]

DISPLAY is an X server with a window manager running (Xvfb and openbox, say); BUSY busy processes
load the machine while the runs go on (0 for a quiet machine); each CMD is a command that starts a
program in bench_startup's child mode (`bench_startup --child-game`, `bench_startup --child-floor`,
an environment setting before it if wanted: `env QT_SCALE_FACTOR=2 bench_startup --child-game`). The
commands are named A, B, C... in the order given; each round starts them all, beginning one further
along each time.

--buses starts every command twice a round: once on a session bus of the script's own, as a desktop
has (with the accessibility bus to be had from it, as at-spi2-core installs it), named A+bus, and
once with no session bus in its environment, as under a bare X server, named A-bus. Without a bus,
D-Bus looks for one on the X display and starts one there when dbus-launch is installed.

--versus X/Y prints X's times and peak memory against Y's (A/B, A+bus/B+bus).

The map comes from the root window's events (xev), the picture, processor time and peak memory from
the child's own report at its first finished paint. Prints each run, then the medians of each.
"""
import argparse
import os
import shlex
import shutil
import statistics
import string
import subprocess
import sys
import tempfile
import threading
import time


def session_bus(env):
    """A private session bus, as a desktop has, with the accessibility bus started on it as a desktop
    starts it at login (no screen reader on); gives the bus's process and address."""
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    address = proc.stdout.readline().decode().strip()
    if not address:
        sys.exit("the session bus did not start")
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], env=dict(env, DBUS_SESSION_BUS_ADDRESS=address),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    return proc, address


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--buses", action="store_true", help="each command with and without a session bus")
    parser.add_argument("--versus", action="append", default=[], metavar="X/Y", help="X against Y")
    parser.add_argument("display")
    parser.add_argument("rounds", type=int)
    parser.add_argument("busy", type=int)
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    if len(args.commands) < 2 and not args.buses:
        parser.error("two commands at least")

    work = tempfile.mkdtemp(prefix="kalvo-startup-")
    os.chmod(work, 0o700)
    env = dict(os.environ, DISPLAY=args.display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=work)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    runs = []  # (name, command, environment)
    bus = None
    if args.buses:
        bus, address = session_bus(env)
    for letter, command in zip(string.ascii_uppercase, args.commands):
        if args.buses:
            runs.append((letter + "+bus", command, dict(env, DBUS_SESSION_BUS_ADDRESS=address)))
            runs.append((letter + "-bus", command, env))
        else:
            runs.append((letter, command, env))

    maps = []
    lock = threading.Lock()
    xev = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=env, stdout=subprocess.PIPE, text=True,
                           bufsize=1)

    def watch():
        for line in xev.stdout:
            if line.startswith("MapNotify"):
                with lock:
                    maps.append(time.monotonic_ns())

    threading.Thread(target=watch, daemon=True).start()
    loads = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(args.busy)]
    results = {name: [] for name, _, _ in runs}
    try:
        time.sleep(1)
        for r in range(args.rounds):
            for name, command, run_env in runs[r % len(runs):] + runs[:r % len(runs)]:
                with lock:
                    maps.clear()
                start = time.monotonic_ns()
                child = subprocess.run(shlex.split(command), env=run_env, capture_output=True, text=True, timeout=60)
                fields = child.stdout.split()
                if len(fields) < 3:
                    print("run %d %s: no report (%s)" % (r, name, child.stderr.strip()[-200:]))
                    continue
                painted, peak_kb, cpu_ms = int(fields[0]), int(fields[1]), int(fields[2]) / 1e6
                time.sleep(0.3)  # the map event, read by the watcher
                with lock:
                    mapped = next((m for m in maps if m >= start), None)
                mapped_ms = (mapped - start) / 1e6 if mapped else float("nan")
                painted_ms = (painted - start) / 1e6
                results[name].append((mapped_ms, painted_ms, cpu_ms, peak_kb))
                print("run %2d %-5s: mapped %7.1f ms, picture finished %7.1f ms, processor %6.1f ms, peak %6d KB"
                      % (r, name, mapped_ms, painted_ms, cpu_ms, peak_kb), flush=True)
    finally:
        for p in loads:
            p.kill()
        xev.kill()
        if bus:
            bus.terminate()
            bus.wait()
        shutil.rmtree(work, ignore_errors=True)

    medians = {}
    print("medians over %d rounds, %d busy processes:" % (args.rounds, args.busy))
    for name, command, run_env in runs:
        got = results[name]
        if not got:
            continue
        mapped = [m for m, _, _, _ in got if m == m]
        medians[name] = (statistics.median(p for _, p, _, _ in got), statistics.median(k for _, _, _, k in got))
        print("%-5s mapped %7.1f ms, picture %7.1f ms, processor %6.1f ms, peak %6d KB over %d runs  (%s)"
              % (name, statistics.median(mapped) if mapped else float("nan"), medians[name][0],
                 statistics.median(c for _, _, c, _ in got), medians[name][1], len(got), command))
    for pair in args.versus:
        x, y = pair.split("/")
        if x in medians and y in medians:
            print("%s / %s: picture %.3f, peak memory %+.2f MB" % (
                x, y, medians[x][0] / medians[y][0], (medians[x][1] - medians[y][1]) / 1024.0))


if __name__ == "__main__":
    main()
