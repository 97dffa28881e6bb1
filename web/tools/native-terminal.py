#!/usr/bin/env python3
"""What a terminal receives from the native program: its output and the
terminal's echo of each typed line, with the terminal in its usual cooked
mode. Each line is typed (ended by Enter) once the program shows a prompt.

    native-terminal.py PROGRAM LINE...   (the bytes on standard output)
"""
import os
import pty
import select
import sys
import time

PROMPTS = (b"Choose by number (0 for exit): ", b"What integer? ")


def main():
    program, lines = sys.argv[1], [line.encode() for line in sys.argv[2:]]
    pid, master = pty.fork()
    if pid == 0:
        os.execv(program, [program])
    received = b""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            received += chunk
        elif lines and received.endswith(PROMPTS):
            os.write(master, lines.pop(0) + b"\r")
    os.waitpid(pid, 0)
    sys.stdout.buffer.write(received)


main()
