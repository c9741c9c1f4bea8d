#!/usr/bin/env python3
"""dunmere-convert reading a terminal, as a person types at it: natively, or
under its emulator (qemu, wine, whose console it then reads). What is typed
is read as the characters typed, so that a text that is no number, such as
a superscript four, gives "false input" and never the number a code page
makes of it.

    tests/converter/cli_console.py [EMULATOR...] DUNMERE-CONVERT
"""
import os
import pty
import re
import select
import signal
import sys
import termios
import time

PATIENCE = 120  # seconds: an emulated converter starts slowly on a busy machine
TYPED = [("\u2074", "false input"), ("25.4", "1000"), ("\uff12\uff15.\uff14", "false input")]


# An answer: a number as the converter writes it, or "false input".
ANSWER = re.compile(r"false input|-?[0-9]+(\.[0-9]+)?(E-?[0-9]+)?")


def lines(collected):
    """The lines the terminal shows, without its controls."""
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", collected.decode("utf-8", "replace"))
    return [line for line in (l.strip("\r") for l in text.split("\n")) if line]


def answers(collected):
    """The converter's answers, without the terminal's echo of what was typed
    and without what else the terminal shows (wine's own messages, from a
    helper process of its own that shares the terminal)."""
    typed = {entry for entry, _ in TYPED}
    return [line for line in lines(collected) if ANSWER.fullmatch(line) and line not in typed]


def read(terminal):
    """What the terminal shows next; the converter's end is a failure here."""
    try:
        return os.read(terminal, 4096)
    except OSError:  # the other side closed: the converter ended
        _, status = os.waitpid(-1, 0)
        sys.exit(f"FAILED: the converter ended (wait status {status}) before it answered")


def main():
    pid, terminal = pty.fork()
    if pid == 0:
        os.environ["WINEDEBUG"] = "-all"
        os.execvp(sys.argv[1], sys.argv[1:] + ["mm2mil"])
    collected = b""
    try:
        if os.path.basename(sys.argv[1]) == "wine":
            # Wine's console takes the terminal into raw mode once it has
            # started; a line typed before that is the terminal's own.
            deadline = time.monotonic() + PATIENCE
            while termios.tcgetattr(terminal)[3] & termios.ICANON:
                if time.monotonic() > deadline:
                    sys.exit(f"FAILED: wine's console did not take the terminal within {PATIENCE} s")
                ready, _, _ = select.select([terminal], [], [], 0.1)
                if ready:
                    collected += read(terminal)
        for count, (entry, _) in enumerate(TYPED, start=1):
            os.write(terminal, (entry + "\r").encode())
            deadline = time.monotonic() + PATIENCE
            while len(answers(collected)) < count:
                if time.monotonic() > deadline:
                    sys.exit(f"FAILED: no answer to {entry!r} within {PATIENCE} s; "
                             f"the terminal shows {collected!r}")
                ready, _, _ = select.select([terminal], [], [], 1)
                if ready:
                    collected += read(terminal)
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    expected = [answer for _, answer in TYPED]
    others = [line for line in lines(collected) if not ANSWER.fullmatch(line) and line not in dict(TYPED)]
    if others:
        print(f"the terminal also showed: {others}")
    if answers(collected) != expected:
        sys.exit(f"FAILED: typed {[e for e, _ in TYPED]}, answered {answers(collected)}, not {expected}")
    print(f"{len(TYPED)} lines typed and answered")


if __name__ == "__main__":
    main()
