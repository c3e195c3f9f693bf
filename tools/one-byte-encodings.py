#!/usr/bin/env python3
"""Writes x11/one_byte_tables.inc: the Unicode code point of each byte of the one-byte
encodings X fonts name, by their CHARSET_REGISTRY and CHARSET_ENCODING, as iconv gives them.

  one-byte-encodings.py [OUTPUT]

Without OUTPUT, prints the file, so that a test can hold the one in the tree to iconv.
A byte that is a control character, or none in its encoding, has 0: it stands for no
character a console shows.
"""
import subprocess
import sys

# X's name of each encoding, and iconv's.
ENCODINGS = [("ISO8859", str(n), f"ISO-8859-{n}") for n in range(1, 17) if n != 12] + [
    ("KOI8", "R", "KOI8-R"),
    ("KOI8", "U", "KOI8-U"),
    ("Microsoft", "CP1251", "CP1251"),
    ("Paratype", "PT154", "PT154"),
    ("ISO646.1991", "IRV", "ISO646-US"),
]


def table(name):
    """Each byte's code point: every byte on a line of its own, iconv -c leaving out the
    bytes that are none, whose lines are empty."""
    lines = b"".join(bytes([b]) + b"\n" for b in range(256))
    text = subprocess.run(["iconv", "-c", "-f", name, "-t", "UTF-8"], input=lines,
                          stdout=subprocess.PIPE, check=False).stdout.decode("utf-8")
    codes = text.split("\n")
    # byte 10 is the line end itself: its line comes out as two empty ones
    codes = codes[:10] + ["\n"] + codes[12:]
    assert len(codes) >= 256, name
    result = []
    for code in codes[:256]:
        value = ord(code) if len(code) == 1 else 0
        result.append(0 if value < 0x20 or 0x7F <= value < 0xA0 else value)
    return result


def main():
    out = ["// Made by tools/one-byte-encodings.py from iconv's tables; not to be edited.\n"]
    for registry, encoding, name in ENCODINGS:
        codes = table(name)
        out.append(f'{{"{registry}", "{encoding}", {{\n')
        for row in range(0, 256, 8):
            out.append("    " + ", ".join(f"0x{c:04X}" for c in codes[row:row + 8]) + ",\n")
        out.append("}},\n")
    text = "".join(out)
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


main()
