#!/usr/bin/env python3
"""Runs cellfit on a pseudo-terminal and answers its question as a person would.

  answer_on_terminal.py CELLFIT INFILE OUTFILE HEIGHT

Checks that the question is on the screen while cellfit waits, that typing "maybe"
decides nothing until the line is ended, and that the ended line then decides yes.
Exits 0 when all of that held, with what the terminal showed on standard output.
"""
import os
import pty
import select
import sys
import time


def read_until(fd, wanted, seconds):
    seen = b""
    deadline = time.monotonic() + seconds
    while wanted not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            sys.exit(f"never shown: {wanted!r}; the terminal showed {seen!r}")
        try:
            chunk = os.read(fd, 1024)
        except OSError:
            chunk = b""
        if not chunk:
            sys.exit(f"terminal closed before {wanted!r}; it showed {seen!r}")
        seen += chunk
    return seen


def still_waiting(pid):
    return os.waitpid(pid, os.WNOHANG) == (0, 0)


def main(cellfit, infile, outfile, height):
    with open(outfile, "rb") as f:
        old = f.read()
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(cellfit, [cellfit, infile, outfile, height])
    shown = read_until(fd, f"Overwrite output file {outfile} ? (y/n)\r\n".encode(), 10)
    time.sleep(0.3)
    if not still_waiting(pid):
        sys.exit("cellfit did not wait for an answer")
    os.write(fd, b"maybe")
    time.sleep(0.5)
    if not still_waiting(pid):
        sys.exit("cellfit decided before the line was ended")
    with open(outfile, "rb") as f:
        if f.read() != old:
            sys.exit("the file changed before the line was ended")
    os.write(fd, b"\n")
    shown += read_until(fd, b"New font created...", 10)
    _, status = os.waitpid(pid, 0)
    sys.stdout.write(shown.decode())
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        sys.exit(f"cellfit ended with wait status {status}")


main(*sys.argv[1:])
