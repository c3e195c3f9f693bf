#!/usr/bin/env python3
"""PSF fonts for the tests, made independently of cellfit-psf.

  psffont.py make DIR              writes every fixture into DIR, with DIR/manifest.tsv:
                                   name, then "ok" with version, glyphs, width, height and
                                   table (0 or 1), or "bad" with the reason cellfit-psf gives
  psffont.py resize FILE HEIGHT    FILE (PSF, plain) at HEIGHT scan lines: the header's height
                                   and glyph size changed, each glyph's top lines kept with
                                   zero lines below, everything after the glyphs as it was
  psffont.py glyphs FILE           prints the glyph count, width, height and the glyph table
                                   in hexadecimal, one glyph a line
  psffont.py large KIND FILE       writes one of the large fonts that only a limit tells
                                   apart (see LARGE), made at test time
"""
import gzip
import os
import random
import struct
import sys


def glyph_table(glyphs, height, line_bytes):
    """Every byte differs from its neighbours, and no glyph is blank."""
    return bytes((g * 31 + i * 7 + 1) % 251 + 1
                 for g in range(glyphs) for i in range(height * line_bytes))


def psf1_table(glyphs, sequences):
    out = b""
    for g in range(glyphs):
        out += struct.pack("<H", 0x20 + g)
        if g % 3 == 0:
            out += struct.pack("<H", 0x400 + g)
        if sequences and g % 5 == 0:
            out += struct.pack("<HHH", 0xFFFE, 0x41 + g % 26, 0x301)
        out += struct.pack("<H", 0xFFFF)
    return out


def psf2_table(glyphs, sequences):
    out = b""
    for g in range(glyphs):
        out += chr(0x20 + g).encode()
        if g % 3 == 0:
            out += chr(0x400 + g).encode()
        if sequences and g % 5 == 0:
            out += b"\xfe" + chr(0x41 + g % 26).encode() + "\u0301".encode()
        out += b"\xff"
    return out


def psf2_header(glyphs, charsize, height, width):
    return struct.pack("<8I", 0x864AB572, 0, 32, 0, glyphs, charsize, height, width)


def psf1(glyphs=256, height=16, table=False, sequences=False):
    mode = (1 if glyphs == 512 else 0) | (2 if table else 0) | (4 if sequences else 0)
    body = glyph_table(glyphs, height, 1)
    return bytes([0x36, 0x04, mode, height]) + body + (psf1_table(glyphs, sequences) if table else b"")


def psf2(glyphs=256, width=8, height=16, table=False, sequences=False, header_size=32,
         version=0, charsize=None, extra_header=b""):
    line_bytes = (width + 7) // 8
    if charsize is None:
        charsize = height * line_bytes
    header = struct.pack("<8I", 0x864AB572, version, header_size, 1 if table else 0, glyphs,
                         charsize, height, width)
    header += extra_header.ljust(max(0, header_size - 32), b"\x5a")
    body = glyph_table(glyphs, height, line_bytes)
    return header + body + (psf2_table(glyphs, sequences) if table else b"")


def fixtures():
    """name -> (bytes, expectation): ("ok", version, glyphs, width, height, table) or ("bad", reason)"""
    good = {
        "psf1-256": (psf1(), (1, 256, 8, 16, 0)),
        "psf1-256-table": (psf1(table=True), (1, 256, 8, 16, 1)),
        "psf1-512": (psf1(glyphs=512, height=14), (1, 512, 8, 14, 0)),
        "psf1-512-sequences": (psf1(glyphs=512, height=8, table=True, sequences=True), (1, 512, 8, 8, 1)),
        "psf2-w6": (psf2(width=6, height=12, table=True, sequences=True), (2, 256, 6, 12, 1)),
        "psf2-w8": (psf2(width=8, height=16, table=True, sequences=True), (2, 256, 8, 16, 1)),
        "psf2-w9": (psf2(glyphs=512, width=9, height=18, table=True, sequences=True), (2, 512, 9, 18, 1)),
        "psf2-w12": (psf2(width=12, height=24, table=True, sequences=True), (2, 256, 12, 24, 1)),
        "psf2-w16": (psf2(glyphs=512, width=16, height=32, table=True, sequences=True), (2, 512, 16, 32, 1)),
        "psf2-no-table": (psf2(width=10, height=20), (2, 256, 10, 20, 0)),
        "psf2-long-header": (psf2(width=8, height=8, header_size=40, table=True), (2, 256, 8, 8, 1)),
        "psf2-few-glyphs": (psf2(glyphs=3, width=8, height=6, table=True), (2, 3, 8, 6, 1)),
    }
    whole = psf2(width=8, height=16, table=True, sequences=True)
    whole1 = psf1(table=True)
    # The last glyph's entry ends with a sequence: ... 0xFFFE, A, U+0301, 0xFFFF in PSF1,
    # ... 0xFE, A, U+0301 in UTF-8, 0xFF in PSF2. Cut inside it, after its first code.
    sequences1 = psf1(table=True, sequences=True)
    sequences2 = psf2(width=8, height=16, table=True, sequences=True)
    good["psf1-sequences-bit"] = (bytes([0x36, 0x04, 0x04, 16]) + sequences1[4:], (1, 256, 8, 16, 1))
    bad = {
        "not-psf": (b"this is not a font at all", "not a PSF font"),
        "empty": (b"", "not a PSF font"),
        "psf1-short-header": (b"\x36\x04\x00", "truncated PSF header"),
        "psf2-short-header": (whole[:20], "truncated PSF header"),
        "psf2-header-beyond-file": (psf2(header_size=4096)[:100], "truncated PSF header"),
        "psf2-header-size-16": (psf2(header_size=16), "PSF2 header size below 32"),
        "psf2-version-1": (psf2(version=1), "PSF2 version other than 0"),
        "psf2-no-glyphs": (psf2(glyphs=0), "no glyphs"),
        "psf2-width-0": (psf2(width=0, height=16), "glyphs of no pixels"),
        "psf1-height-0": (psf1(height=0), "glyphs of no pixels"),
        "psf2-height-0": (psf2(width=8, height=0), "glyphs of no pixels"),
        "psf1-table-cut-in-sequence": (sequences1[:-4], "truncated Unicode table"),
        "psf2-table-cut-in-sequence": (sequences2[:-3], "truncated Unicode table"),
        # numbers whose products wrap in 32 bits: a line of (2^32 - 1 + 7) / 8 bytes is 0
        # there, and 272 bytes a line times 15790321 lines is 2^32 + 16
        "psf2-width-max": (psf2_header(1, 0, 16, 0xFFFFFFFF) + bytes(32),
                           "glyph size does not match width and height"),
        "psf2-product-wraps": (psf2_header(1, 16, 15790321, 2176) + bytes(64),
                               "glyph size does not match width and height"),
        "psf2-charsize-wrong": (psf2(width=12, height=16, charsize=16), "glyph size does not match width and height"),
        "psf1-short-glyphs": (psf1()[:1000], "truncated glyph table"),
        "psf2-short-glyphs": (whole[:32 + 255 * 16], "truncated glyph table"),
        "psf2-huge-count": (psf2(glyphs=1)[:32].replace(struct.pack("<I", 1), struct.pack("<I", 0xFFFFFFFF), 1)
                            + whole[32:5000], "truncated glyph table"),
        "psf1-short-table": (whole1[:-3], "truncated Unicode table"),
        "psf2-short-table": (whole[:-1], "truncated Unicode table"),
    }
    out = {name: (data, ("ok",) + expect) for name, (data, expect) in good.items()}
    out.update({name: (data, ("bad", reason)) for name, (data, reason) in bad.items()})
    return out


def read_psf(data):
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        return 4, (512 if mode & 1 else 256), 8, height, 1
    (_, _, header_size, _, glyphs, _, height, width) = struct.unpack("<8I", data[:32])
    return header_size, glyphs, width, height, (width + 7) // 8


def resize(data, new_height):
    header_size, glyphs, _, height, line_bytes = read_psf(data)
    header = bytearray(data[:header_size])
    if data[:2] == b"\x36\x04":
        header[3] = new_height
    else:
        struct.pack_into("<II", header, 20, new_height * line_bytes, new_height)
    old_cell, new_cell = height * line_bytes, new_height * line_bytes
    keep = min(old_cell, new_cell)
    glyph_bytes = b"".join(
        data[header_size + g * old_cell:header_size + g * old_cell + keep] + bytes(new_cell - keep)
        for g in range(glyphs))
    return bytes(header) + glyph_bytes + data[header_size + glyphs * old_cell:]


MIB = 1 << 20


def plain_psf2(glyphs, width, height, rest=b"", body=None):
    """A PSF2 font without a table; `rest` follows the glyphs."""
    line_bytes = (width + 7) // 8
    header = struct.pack("<8I", 0x864AB572, 0, 32, 0, glyphs, height * line_bytes, height, width)
    if body is None:
        body = bytes((g * 7 + 1) % 255 + 1 for g in range(glyphs)) * (height * line_bytes)
        body = body[:glyphs * height * line_bytes]
    return header + body + rest


def exactly_4mib_packed():
    """A font of random glyphs, and random trailing bytes to the byte, whose gzip -9 file
    is 4 MiB to the byte."""
    noise = random.Random(14).randbytes(4 * MIB)
    plain = 4 * MIB - 1024
    for _ in range(20):
        glyphs = (plain - 32) // 16
        rest = noise[glyphs * 16:plain - 32]
        packed = gzip.compress(plain_psf2(glyphs, 8, 16, rest=rest, body=noise[:glyphs * 16]),
                               compresslevel=9, mtime=0)
        if len(packed) == 4 * MIB:
            return packed
        plain += 4 * MIB - len(packed)
    sys.exit("no gzip file of exactly 4 MiB found")


# kind -> what it is; each tells a limit apart at its exact value or one past it.
LARGE = {
    # a plain font of exactly 4 MiB, the most a file may hold: glyphs of 16 bytes, and
    # 16 trailing bytes
    "4mib": lambda: plain_psf2((4 * MIB - 48) // 16, 8, 16, rest=bytes(range(16))),
    # a gzip file of exactly 4 MiB, and one that unpacks to exactly 4 MiB
    "4mib-packed": exactly_4mib_packed,
    "4mib-unpacked": lambda: gzip.compress(LARGE["4mib"](), compresslevel=9, mtime=0),
    # at 32 scan lines exactly 16 MiB, header included: 524287 glyphs of one byte
    "16mib-at-32": lambda: plain_psf2((16 * MIB - 32) // 32, 8, 1),
    # the same with one trailing byte more, which would make 16 MiB + 1
    "16mib-at-32-and-1": lambda: plain_psf2((16 * MIB - 32) // 32, 8, 1, rest=b"\x01"),
    # the most glyphs, the widest and the highest that cellfit-sheet draws, and one more
    "65536-glyphs": lambda: plain_psf2(65536, 8, 1),
    "65537-glyphs": lambda: plain_psf2(65537, 8, 1),
    "64-wide": lambda: plain_psf2(1, 64, 1),
    "65-wide": lambda: plain_psf2(1, 65, 1),
    "256-high": lambda: plain_psf2(1, 8, 256),
    "257-high": lambda: plain_psf2(1, 8, 257),
}


def make(directory):
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "manifest.tsv"), "w") as manifest:
        for name, (data, expect) in fixtures().items():
            with open(os.path.join(directory, name + ".psf"), "wb") as f:
                f.write(data)
            manifest.write("\t".join([name] + [str(e) for e in expect]) + "\n")
            if expect[0] == "ok":
                for height in (4, 14, 32):
                    with open(os.path.join(directory, f"{name}.at{height}"), "wb") as f:
                        f.write(resize(data, height))


def main(args):
    if args[:1] == ["make"]:
        make(args[1])
    elif args[:1] == ["resize"]:
        with open(args[1], "rb") as f:
            data = f.read()
        if data[:2] == b"\x1f\x8b":
            data = gzip.decompress(data)
        sys.stdout.buffer.write(resize(data, int(args[2])))
    elif args[:1] == ["large"]:
        with open(args[2], "wb") as f:
            f.write(LARGE[args[1]]())
    elif args[:1] == ["glyphs"]:
        with open(args[1], "rb") as f:
            data = f.read()
        header_size, glyphs, width, height, line_bytes = read_psf(data)
        print(glyphs, width, height)
        cell = height * line_bytes
        for g in range(glyphs):
            print(data[header_size + g * cell:header_size + (g + 1) * cell].hex())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
