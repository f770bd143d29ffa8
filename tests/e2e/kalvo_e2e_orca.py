#!/usr/bin/env python3
"""The game heard through a real screen reader: Orca, its speech read from its own debug log.

The desktop of kalvo_e2e.py (Xvfb, openbox, xdotool) with a private session bus that starts the
accessibility bus (at-spi2-core), speech-dispatcher with its dummy output module, and Orca started
on them with a debug log; what Orca says is what the log's "SPEECH OUTPUT" lines hold. The script
presses keys as a player does and waits for Orca's words, never for a clock.

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalvo_e2e import TOOLS, Desktop, Failure, Game, cannot_play, check, copy_game, log, run_play  # noqa: E402
import kalvo_e2e_ear as ear  # noqa: E402

SPEECHD_MODULES = "/usr/lib/speech-dispatcher-modules"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{.*)?$")


class Orca:
    """speech-dispatcher on its dummy module and Orca on the desktop's buses, with Orca's debug log."""

    def __init__(self, desk, work):
        self.desk = desk
        self.log_path = os.path.join(work, "orca-debug.out")
        conf = os.path.join(work, "speechd")
        os.makedirs(conf)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n')
        socket = os.path.join(work, "speechd.sock")
        env = dict(desk.env, SPEECHD_ADDRESS="unix_socket:" + socket)
        self.speechd = desk._spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                                    "--module-dir", SPEECHD_MODULES, "--communication-method", "unix_socket",
                                    "--socket-path", socket, "--log-dir", work],
                                   log_path=os.path.join(work, "speechd.out"), env=env)
        deadline = time.monotonic() + 30
        while not os.path.exists(socket):
            if self.speechd.poll() is not None or time.monotonic() > deadline:
                raise Failure("speech-dispatcher did not start")
            time.sleep(0.05)
        prefs = os.path.join(work, "orca-prefs")
        os.makedirs(prefs)
        self.proc = desk._spawn(["orca", "--replace", "--user-prefs", prefs, "--debug-file", self.log_path],
                                log_path=os.path.join(work, "orca.out"), env=env)
        self.pos = 0

    def lines(self):
        try:
            with open(self.log_path, "rb") as f:
                f.seek(self.pos)
                data = f.read()
        except FileNotFoundError:
            return []
        end = data.rfind(b"\n") + 1
        self.pos += end
        return data[:end].decode(errors="replace").splitlines()

    def spoken(self, lines):
        out = []
        for line in lines:
            m = SPOKEN.search(line.strip())
            if m:
                out.append(m[1])
        return out
