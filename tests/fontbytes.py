#!/usr/bin/env python3
"""Font files for the tests, made independently of cellfit.

  fontbytes.py pattern COUNT         COUNT bytes in which every byte differs from its neighbours
  fontbytes.py resize FILE HEIGHT    FILE at HEIGHT scan lines: top lines kept, zeros below
"""
import sys


def pattern(count):
    return bytes((i * 7 + 1) % 256 for i in range(count))


def resize(data, height):
    old = len(data) // 256
    keep = min(old, height)
    cells = (data[g * old:g * old + keep] + bytes(height - keep) for g in range(256))
    return b"".join(cells)


def main(args):
    if args[0] == "pattern":
        out = pattern(int(args[1]))
    elif args[0] == "resize":
        with open(args[1], "rb") as f:
            out = resize(f.read(), int(args[2]))
    else:
        sys.exit(__doc__)
    sys.stdout.buffer.write(out)


main(sys.argv[1:])
