#!/usr/bin/env python3
"""PSF fonts for the tests, made independently of cellfit-psf.

  psffont.py make DIR              writes every fixture into DIR, with DIR/manifest.tsv:
                                   name, then "ok" with version, glyphs, width, height and
                                   table (0 or 1), or "bad" with the reason cellfit-psf gives
  psffont.py resize FILE HEIGHT [ALIGN [no-extend]]
                                   FILE (PSF, gzipped or not) at HEIGHT scan lines: the header's
                                   height and glyph size changed, each glyph cut or padded as
                                   ALIGN (top, bottom, center or least-loss; top if not given)
                                   says, line drawing extended unless no-extend is given,
                                   everything after the glyphs as it was
  psffont.py scale FILE N|XxY     FILE with every pixel an N x N or X x Y block
  psffont.py entries FILE          every glyph's whole entry in the Unicode table
  psffont.py loss FILE HEIGHT ALIGN [no-extend]
                                   what the written line adds about the lines dropped, as
                                   ", 2 scan lines dropped at the bottom: 412 lit pixels lost
                                   in 37 glyphs", or, for a font that grows, about the
                                   line-drawing glyphs extended; ALIGN default is top as
                                   when no --align is given
  psffont.py warnings FILE NAME HEIGHT
                                   the warnings cellfit-psf gives about FILE, named NAME
  psffont.py glyphs FILE           prints the glyph count, width, height and the glyph table
                                   in hexadecimal, one glyph a line
  psffont.py large KIND FILE       writes one of the large fonts that only a limit tells
                                   apart (see LARGE), made at test time
"""
import gzip
import math
import os
import random
import re
import struct
import subprocess
import sys
import unicodedata
from fractions import Fraction


# The most scan lines cellfit-psf writes.
MAX_HEIGHT = 128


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


def with_entry(font, glyph, entry):
    """A PSF2 font with a table, glyph `glyph`'s entry there made `entry`."""
    header_size, glyphs, _, height, line_bytes = read_psf(font)
    at = header_size + glyphs * height * line_bytes
    entries = font[at:].split(b"\xff")
    entries[glyph] = entry
    return font[:at] + b"\xff".join(entries)


def profiled(lines):
    """A PSF2 font of 256 glyphs 8 wide: line r of glyph g is lines[r][g % len(lines[r])]."""
    body = bytes(lines[r][g % len(lines[r])] for g in range(256) for r in range(len(lines)))
    return plain_psf2(256, 8, len(lines), body=body)


# At 10 lines, least-loss drops the 2 blank lines at the top and the 4 nearly blank ones at
# the bottom: neither top (0), bottom (6) nor center (3).
LEAST_LOSS_LINES = [[0], [0], [0xFF]] + [[0x18]] * 8 + [[0xFF]] + [[0] * 7 + [0x01]] * 4
# At 14 lines, dropping both at the bottom or both at the top loses 6 pixels a glyph, one of
# each 10: of the two equally near center, least-loss drops fewer at the top.
TIED_LINES = [[0x1F], [0x01]] + [[0x3C]] * 12 + [[0x01], [0x1F]]


def pc_glyph(char, height):
    """A glyph of the PC code page's line drawing, 8 wide, drawn from its Unicode name: a
    stroke in columns 3 and 4 up and down from line 6, across it left and right, the blocks
    and shades as they are named."""
    name = unicodedata.name(char)
    middle = 6
    if name.endswith("SHADE"):
        return [[0x88, 0x22], [0xAA, 0x55], [0xEE, 0xBB]][ord(char) - 0x2591] * (height // 2)
    if "BLOCK" in name:
        line = {"FULL BLOCK": 0xFF, "LEFT HALF BLOCK": 0xF0, "RIGHT HALF BLOCK": 0x0F}.get(name)
        if line is not None:
            return [line] * height
        half = height // 2
        return [0xFF] * half + [0] * (height - half) if name.startswith("UPPER") else \
            [0] * half + [0xFF] * (height - half)
    words = name.split()
    up = "UP" in words or "VERTICAL" in words
    down = "DOWN" in words or "VERTICAL" in words
    left = "LEFT" in words or "HORIZONTAL" in words
    right = "RIGHT" in words or "HORIZONTAL" in words
    lines = []
    for r in range(height):
        line = 0x18 if (up and r <= middle) or (down and r >= middle) else 0
        if r == middle:
            line |= (0xF8 if left else 0) | (0x1F if right else 0)
        lines.append(line)
    return lines


def pc_layout_glyphs():
    """A font of 14 lines laid out as the PC code page, without a table: its line drawing at
    0xB0 to 0xDF, but for a letter at 0xB5 (as cp850 has Á there), inked at the top and not
    at the bottom; letters elsewhere."""
    height = 14
    letter = [0x10, 0x28, 0x44, 0x82, 0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0, 0]
    out = b""
    for g in range(256):
        if g == 0xB5 or not 0xB0 <= g <= 0xDF:
            out += bytes(letter)
        else:
            out += bytes(pc_glyph(bytes([g]).decode("cp437"), height))
    return out


def thin_double_glyph(char, height):
    """As pc_glyph, but double lines one pixel thin, as some fonts draw them: a single
    stroke beside a double one in column 3 alone, a double stroke in columns 2 and 5, a
    double arm in lines 5 and 7; ║ itself two pixels wide, so that its lines are no other
    glyph's."""
    name = unicodedata.name(char)
    if "DOUBLE" not in name:
        return pc_glyph(char, height)
    if char == "\u2551":
        return [0x66] * height
    words = name.split()
    if words[2] == "DOUBLE":
        vertical_double = horizontal_double = True
    else:  # "VERTICAL SINGLE AND LEFT DOUBLE", "UP DOUBLE AND HORIZONTAL SINGLE", ...
        vertical_double, horizontal_double = words[3] == "DOUBLE", words[6] == "DOUBLE"
    up = "UP" in words or "VERTICAL" in words
    down = "DOWN" in words or "VERTICAL" in words
    left = "LEFT" in words or "HORIZONTAL" in words
    right = "RIGHT" in words or "HORIZONTAL" in words
    middle = 6
    stroke = 0x24 if vertical_double else 0x10
    arms = (middle - 1, middle + 1) if horizontal_double else (middle,)
    lines = []
    for r in range(height):
        line = stroke if (up and r <= arms[-1]) or (down and r >= arms[0]) else 0
        if r in arms:
            line |= (0xF0 if left else 0) | (0x1F if right else 0)
        lines.append(line)
    return lines


def pc_layout_font(glyph_of, letters):
    """A font of 14 lines laid out as the PC code page, without a table: glyph_of(char,
    height) at 0xB0 to 0xDF, but for the places in `letters`, each place's glyph there,
    and A elsewhere."""
    height = 14
    letter = [0x10, 0x28, 0x44, 0x82, 0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0, 0]
    out = b""
    for g in range(256):
        if g in letters:
            out += bytes(letters[g])
        elif not 0xB0 <= g <= 0xDF:
            out += bytes(letter)
        else:
            out += bytes(glyph_of(bytes([g]).decode("cp437"), height))
    return out


# An e with a dot below, as a Vietnamese font has at places of ╤ and ╓: blank at the top,
# and its dot in the bottom lines where │ has its stroke.
DOTTED_LETTER = [0] * 5 + [0x7C, 0xC6, 0xFE, 0xC0, 0xC6, 0x7C, 0, 0x18, 0x18]


def pc_cross_glyphs():
    """pc_layout_glyphs, but for a cross at 0xC5 that is the vertical line alone in its
    middle line, where the horizontal one should cross it: as the PC code page in every
    other line, and so no sign of it."""
    glyphs = bytearray(pc_layout_glyphs())
    glyphs[0xC5 * 14 + 6] = 0x18
    return bytes(glyphs)


def block_glyph(code, height):
    """The block element `code` (U+2580 to U+259F), 8 wide, drawn from its Unicode name:
    a part of eighths of the cell's height or width, quadrants of its halves, or a shade of
    a pattern of two lines."""
    name = unicodedata.name(chr(code))
    if name.endswith("SHADE"):
        pattern = {"LIGHT": [0x88, 0x22], "MEDIUM": [0xAA, 0x55], "DARK": [0xEE, 0xBB]}[name.split()[0]]
        return pattern * (height // 2)
    half = height // 2
    if name.startswith("QUADRANT "):
        quadrants = name[len("QUADRANT "):].split(" AND ")
        def part(side):
            return (0xF0 if f"{side} LEFT" in quadrants else 0) | (0x0F if f"{side} RIGHT" in quadrants else 0)
        return [part("UPPER")] * half + [part("LOWER")] * (height - half)
    if name == "FULL BLOCK":
        return [0xFF] * height
    side, share = re.fullmatch(r"(UPPER|LOWER|LEFT|RIGHT) (.+) BLOCK", name).groups()
    eighths = EIGHTHS[share]
    if side in ("LEFT", "RIGHT"):
        line = (0xFF << (8 - eighths)) & 0xFF if side == "LEFT" else (1 << eighths) - 1
        return [line] * height
    lit = eighths * height // 8
    return [0xFF] * lit + [0] * (height - lit) if side == "UPPER" else [0] * (height - lit) + [0xFF] * lit


def blocks_font():
    """A PSF2 font of 8x16 with a table, every block element at 0x80 to 0x9F, drawn as it is
    named, and letters elsewhere, each its own character (U+3000 and on)."""
    height = 16
    letter = [0x10, 0x28, 0x44, 0x82, 0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0, 0, 0, 0]
    glyph_bytes = b"".join(bytes(block_glyph(0x2580 + g - 0x80, height) if 0x80 <= g <= 0x9F else letter)
                           for g in range(256))
    table = b"".join(chr(0x2580 + g - 0x80 if 0x80 <= g <= 0x9F else 0x3000 + g).encode() + b"\xff"
                     for g in range(256))
    header = bytearray(psf2_header(256, height, height, 8))
    struct.pack_into("<I", header, 12, 1)
    return bytes(header) + glyph_bytes + table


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
    plain_table = psf2(width=8, height=16, table=True)
    # The last glyph's entry ends with a sequence: ... 0xFFFE, A, U+0301, 0xFFFF in PSF1,
    # ... 0xFE, A, U+0301 in UTF-8, 0xFF in PSF2. Cut inside it, after its first code.
    sequences1 = psf1(table=True, sequences=True)
    sequences2 = psf2(width=8, height=16, table=True, sequences=True)
    good["psf1-sequences-bit"] = (bytes([0x36, 0x04, 0x04, 16]) + sequences1[4:], (1, 256, 8, 16, 1))
    # what kbd's setfont or the console refuses or changes, each drawing its warning
    good.update({
        "psf1-mode-bits": (bytes([0x36, 0x04, 0x0A, 16]) + whole1[4:], (1, 256, 8, 16, 1)),
        # glyph 1's entry, "!", made a UTF-8 lead byte with nothing after it
        "psf2-bad-utf8": (plain_table[:32 + 4096 + 4] + b"\xc0" + plain_table[32 + 4096 + 5:], (2, 256, 8, 16, 1)),
        # glyph 1's entry made a continuation byte alone: refused too
        "psf2-utf8-lone-continuation": (with_entry(plain_table, 1, b"\x80"), (2, 256, 8, 16, 1)),
        # forms strict UTF-8 refuses and setfont takes: overlong, a surrogate, past U+10FFFF
        "psf2-utf8-overlong": (with_entry(plain_table, 1, b"\xc1\xa1"), (2, 256, 8, 16, 1)),
        "psf2-utf8-surrogate": (with_entry(plain_table, 1, b"\xed\xa0\x80"), (2, 256, 8, 16, 1)),
        "psf2-utf8-past-max": (with_entry(plain_table, 1, b"\xf4\x90\x80\x80"), (2, 256, 8, 16, 1)),
        "psf2-trailing": (whole + b"junk", (2, 256, 8, 16, 1)),
        # 32 pixels wide, the most setfont takes
        "psf2-w32": (psf2(width=32, height=8), (2, 256, 32, 8, 0)),
        "psf1-trailing": (psf1() + b"\x00", (1, 256, 8, 16, 0)),
        "psf2-1024-glyphs": (psf2(glyphs=1024, height=8), (2, 1024, 8, 8, 0)),
        "psf2-w33": (psf2(width=33, height=8), (2, 256, 33, 8, 0)),
        # the tallest and widest the console takes: Terminus 16 doubled is 16x64
        "psf2-w16-h64": (psf2(width=16, height=64, table=True), (2, 256, 16, 64, 1)),
        "psf2-w64-h128": (psf2(glyphs=512, width=64, height=128, table=True, sequences=True),
                          (2, 512, 64, 128, 1)),
        # the least-loss font with every line 4 and 8 times over: its best cut is at 64 and
        # 128 lines what it is at 16
        "psf2-least-loss-64": (profiled([line for line in LEAST_LOSS_LINES for _ in range(4)]),
                               (2, 256, 8, 64, 0)),
        "psf2-least-loss-128": (profiled([line for line in LEAST_LOSS_LINES for _ in range(8)]),
                                (2, 256, 8, 128, 0)),
    })
    # line drawing by the table, in glyphs of 9 lines, 3c and 18 in turn: 0x10 is U+2502,
    # 0x11 U+2592 (a shade), 0x12 A and U+250C, 0x13 A with U+2502 only in a sequence, 0x14
    # U+250C and A, 0x15 the diagonal U+2571 alone, 0x16 U+2502 and U+2551 (two lines), 0x17
    # U+2502 with a sequence: only 0x10, 0x11 and 0x16 are line drawing. The blocks are drawn
    # as blocks: 0x18 the upper half (4 lines of 9), 0x19 the lower half (5), 0x1A the lower
    # eighth (1), 0x1B the quadrants upper left and lower right; 0x1C the upper half drawn as
    # a pattern of its own, 0x1D drawn in its top line alone: not as a half
    def box_table(psf1_font):
        entries = {0x10: [0x2502], 0x11: [0x2592], 0x12: [0x41, 0x250C], 0x13: [0x41],
                   0x14: [0x250C, 0x41], 0x15: [0x2571], 0x16: [0x2502, 0x2551],
                   0x17: [0x2502], 0x18: [0x2580], 0x19: [0x2584], 0x1A: [0x2581],
                   0x1B: [0x259A], 0x1C: [0x2580], 0x1D: [0x2580]}
        out = b""
        for g in range(256):
            codes = entries.get(g, [0x3000 + g])
            if psf1_font:
                out += b"".join(struct.pack("<H", c) for c in codes)
                out += struct.pack("<HHH", 0xFFFE, 0x2502, 0xFFFF) if g in (0x13, 0x17) else struct.pack("<H", 0xFFFF)
            else:
                out += "".join(map(chr, codes)).encode()
                out += b"\xfe" + "\u2502".encode() + b"\xff" if g in (0x13, 0x17) else b"\xff"
        return out
    blocks = {0x18: [0xFF] * 4 + [0] * 5, 0x19: [0] * 4 + [0xFF] * 5, 0x1A: [0] * 8 + [0xFF],
              0x1B: [0xF0] * 4 + [0x0F] * 5, 0x1D: [0xFF] + [0] * 8}
    box_glyphs = bytes(blocks[g][r] if g in blocks else 0x18 if r % 2 else 0x3C
                       for g in range(256) for r in range(9))
    good.update({
        "psf1-box-drawing": (bytes([0x36, 0x04, 0x06, 9]) + box_glyphs + box_table(True), (1, 256, 8, 9, 1)),
        "psf2-box-drawing": (psf2_header(256, 9, 9, 8)[:12] + struct.pack("<I", 1) + psf2_header(256, 9, 9, 8)[16:]
                             + box_glyphs + box_table(False), (2, 256, 8, 9, 1)),
        "psf1-pc-layout": (bytes([0x36, 0x04, 0x00, 14]) + pc_layout_glyphs(), (1, 256, 8, 14, 0)),
        # laid out as the PC code page, but for letters at 0xD1 and 0xD6, as tcvn8x16 has
        "psf1-mixed-layout": (bytes([0x36, 0x04, 0x00, 14])
                              + pc_layout_font(pc_glyph, {0xD1: DOTTED_LETTER, 0xD6: DOTTED_LETTER}),
                              (1, 256, 8, 14, 0)),
        # shades by the table, 7 lines: ░ in no pattern at all, whose edges repeated would be
        # a stripe, so it is padded blank; ▒ whose last line repeats the one before it; ▓
        # whose first line is outside the pattern of the others
        "psf2-shades": (psf2_header(3, 7, 7, 8)[:12] + struct.pack("<I", 1) + psf2_header(3, 7, 7, 8)[16:]
                        + bytes([0x11, 0x44, 0x22, 0x88, 0x55, 0x55, 0x11,
                                 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0x55,
                                 0x77, 0xDD, 0xEE, 0xDD, 0xEE, 0xDD, 0xEE])
                        + b"".join(c.encode() + b"\xff" for c in "\u2591\u2592\u2593"),
                        (2, 3, 8, 7, 1)),
        # laid out as the PC code page, its double lines one pixel thin
        "psf2-thin-double": (plain_psf2(256, 8, 14, body=pc_layout_font(thin_double_glyph, {})),
                             (2, 256, 8, 14, 0)),
        "psf1-pc-cross": (bytes([0x36, 0x04, 0x00, 14]) + pc_cross_glyphs(), (1, 256, 8, 14, 0)),
        "psf2-blocks": (blocks_font(), (2, 256, 8, 16, 1)),
    })
    # where the cut goes: each alignment gives another one
    good.update({
        # 6 pixels wide, blank but for one pixel in line 0 of glyph 0x41 and, in line 7 of
        # glyph 0x42, the two padding bits past the width, which are no pixels: at 7 lines
        # nothing is lost by dropping line 7
        "psf2-padding": (plain_psf2(256, 6, 8, body=bytes(
            0x80 if (g, r) == (0x41, 0) else 0x03 if (g, r) == (0x42, 7) else 0
            for g in range(256) for r in range(8))), (2, 256, 6, 8, 0)),
        # blank but for line 7 of glyph 0x43, all 8 pixels lit: one glyph loses them all
        "psf2-one-glyph": (plain_psf2(256, 8, 8, body=bytes(
            0xFF if (g, r) == (0x43, 7) else 0x18 if r < 7 else 0
            for g in range(256) for r in range(8))), (2, 256, 8, 8, 0)),
        "psf2-least-loss": (profiled(LEAST_LOSS_LINES), (2, 256, 8, 16, 0)),
        # least-loss loses fewer pixels than the default cut, but in more glyphs: at 7 lines,
        # the bottom line holds 16 pixels in 2 glyphs, the top one 10 in 10
        "psf2-fewer-in-more": (plain_psf2(256, 8, 8, body=bytes(
            0x80 if r == 0 and g < 10 else 0xFF if r == 7 and g in (20, 21) else 0
            for g in range(256) for r in range(8))), (2, 256, 8, 8, 0)),
        "psf2-ties": (profiled(TIED_LINES), (2, 256, 8, 16, 0)),
    })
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
        # 2^31 + 1 glyphs of 2 bytes: their product is 2^32 + 2, which is 2 in 32 bits
        "psf2-count-wraps": (psf2_header(0x80000001, 2, 2, 8) + bytes(64), "truncated glyph table"),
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


def cells(data):
    header_size, glyphs, _, height, line_bytes = read_psf(data)
    cell = height * line_bytes
    return [data[header_size + g * cell:header_size + (g + 1) * cell] for g in range(glyphs)]


def lit(lines, width, line_bytes):
    """Lit pixels in whole scan lines: the first `width` bits of each; the padding bits
    after them are no pixels."""
    return sum((int.from_bytes(lines[at:at + line_bytes], "big") >> (line_bytes * 8 - width)).bit_count()
               for at in range(0, len(lines), line_bytes))


def dropped_lit(data, new_height, top):
    """Lit pixels in the lines a cut of `top` lines at the top drops, per glyph."""
    _, _, width, height, line_bytes = read_psf(data)
    keep_from, keep_to = top * line_bytes, (top + new_height) * line_bytes
    return [lit(cell[:keep_from], width, line_bytes) + lit(cell[keep_to:], width, line_bytes)
            for cell in cells(data)]


def lit_by_line(data):
    """Lit pixels in each scan line, over all the glyphs."""
    _, _, width, height, line_bytes = read_psf(data)
    return [sum(lit(cell[line * line_bytes:(line + 1) * line_bytes], width, line_bytes) for cell in cells(data))
            for line in range(height)]


def lines_at_top(data, new_height, align):
    """Every cut is tried; least-loss takes the one of the fewest lost pixels, then the one
    nearest center's, then the one with fewer lines at the top. A cut loses the lit pixels
    of the lines it drops, in every glyph: each line's are counted once, for all the cuts,
    as fonts of Debian 13 are up to 118 lines high."""
    height = read_psf(data)[3]
    change = abs(height - new_height)
    if align == "top":
        return 0
    if align == "bottom":
        return change
    if align == "center" or new_height >= height:
        return change // 2
    by_line = lit_by_line(data)
    return min(range(change + 1),
               key=lambda top: (sum(by_line[:top]) + sum(by_line[top + new_height:]), abs(top - change // 2), top))


def table_entries(data, with_sequences=False):
    """Each glyph's own code points, before any sequence, from the Unicode table; None for
    a font without one. With `with_sequences`, each entry is (code points, whether the
    entry has a sequence too)."""
    header_size, glyphs, _, height, line_bytes = read_psf(data)
    at = header_size + glyphs * height * line_bytes
    if data[:2] == b"\x36\x04":
        if not data[2] & 6:
            return None
        table = data[at:]
        values = [struct.unpack_from("<H", table, i)[0] for i in range(0, len(table) - 1, 2)]
        entries, entry = [], []
        for value in values:
            if value == 0xFFFF:
                entries.append(entry.copy())
                entry.clear()
                if len(entries) == glyphs:
                    break
            else:
                entry.append(value)
        split = [(e[:e.index(0xFFFE)], True) if 0xFFFE in e else (e, False) for e in entries]
    else:
        if not struct.unpack_from("<I", data, 12)[0] & 1:
            return None
        parts = data[at:].split(b"\xff")[:glyphs]
        split = [([ord(c) for c in part.split(b"\xfe")[0].decode("utf-8", "replace")], b"\xfe" in part)
                 for part in parts]
    return split if with_sequences else [codes for codes, _ in split]


def full_entries(data):
    """Each glyph's whole entry in the Unicode table: its code points, and each sequence
    begun by None; None for a font without a table."""
    header_size, glyphs, _, height, line_bytes = read_psf(data)
    at = header_size + glyphs * height * line_bytes
    end = table_end(data)
    if end == at and not (data[:2] == b"\x36\x04" and data[2] & 6):
        if data[:2] == b"\x36\x04" or not struct.unpack_from("<I", data, 12)[0] & 1:
            return None
    if data[:2] == b"\x36\x04":
        values = [struct.unpack_from("<H", data, i)[0] for i in range(at, end, 2)]
        entries, entry = [], []
        for value in values:
            if value == 0xFFFF:
                entries.append(entry)
                entry = []
            else:
                entry.append(None if value == 0xFFFE else value)
        return entries
    return [[None if c == "\ufffe" else ord(c) for c in
             part.replace(b"\xfe", "\ufffe".encode()).decode("utf-8", "surrogatepass")]
            for part in data[at:end].split(b"\xff")[:glyphs]]


# Line drawing as a font grows. Box drawing is U+2500 to U+257F but for the diagonals
# U+2571 to U+2573; block elements are U+2580 to U+259F. Each glyph's drawing is worked out
# here from the characters' Unicode names, apart from cellfit-psf's own tables.
EIGHTHS = {"ONE EIGHTH": 1, "ONE QUARTER": 2, "THREE EIGHTHS": 3, "HALF": 4,
           "FIVE EIGHTHS": 5, "THREE QUARTERS": 6, "SEVEN EIGHTHS": 7}


def drawing_of_code(code):
    """("edges",) for box drawing and the blocks that are one line through the cell,
    ("shade",), ("parts", upper eighths, upper inked, lower inked) for the blocks of an upper
    and a lower part, or None for any other character."""
    if 0x2500 <= code <= 0x257F and not 0x2571 <= code <= 0x2573:
        return ("edges",)
    if not 0x2580 <= code <= 0x259F:
        return None
    name = unicodedata.name(chr(code))
    if name.endswith("SHADE"):
        return ("shade",)
    if name.startswith("QUADRANT "):
        quadrants = name[len("QUADRANT "):].split(" AND ")
        return ("parts", 4, any(q.startswith("UPPER") for q in quadrants),
                any(q.startswith("LOWER") for q in quadrants))
    match = re.fullmatch(r"(UPPER|LOWER) (.+) BLOCK", name)
    if match:
        eighths = EIGHTHS[match.group(2)]
        return ("parts", eighths, True, False) if match.group(1) == "UPPER" else \
            ("parts", 8 - eighths, False, True)
    return ("edges",)  # full, left and right blocks


def pixel_rows(cell, width, line_bytes):
    """The glyph's lines as integers of their pixels alone."""
    return [int.from_bytes(cell[r:r + line_bytes], "big") >> (line_bytes * 8 - width)
            for r in range(0, len(cell), line_bytes)]


def is_pc_layout(data):
    """No table, and │ at 0xB3 through every line, ─ at 0xC4 across the width, ┼ at 0xC5
    the two together."""
    _, glyphs, width, height, line_bytes = read_psf(data)
    if glyphs < 256 or height == 0:
        return False
    glyph = cells(data)
    full = (1 << width) - 1
    vertical, horizontal = pixel_rows(glyph[0xB3], width, line_bytes), pixel_rows(glyph[0xC4], width, line_bytes)
    return (len(set(vertical)) == 1 and vertical[0] not in (0, full)
            and set(horizontal) == {0, full}
            and bytes(a | b for a, b in zip(glyph[0xB3], glyph[0xC4])) == glyph[0xC5])


def drawings(data):
    """Per glyph, how its added lines are drawn as the font grows: None (blank), or one of
    drawing_of_code's. By the table, a glyph is line drawing only when every code point of
    its entry is and it has no sequence, and one drawn otherwise than its characters say
    (a block of other parts, a shade without a repeating pattern) has its edges repeated.
    Without one, only a PC layout font's places 0xB0 to 0xDF, and only where the glyph is
    drawn as the code page's character on all four sides of the cell: its top line lit
    where the character goes up and blank where not, its bottom line likewise for down, its
    first column lit where it has a left arm or is a block reaching the left (█ ▌), its
    last for the right (█ ▐), the solid blocks one line through the cell, a shade a
    pattern, a half block two parts."""
    _, glyphs, width, height, line_bytes = read_psf(data)
    rows = [pixel_rows(cell, width, line_bytes) for cell in cells(data)]
    entries = table_entries(data, with_sequences=True)
    if entries is not None:
        out = []
        for g, (codes, sequence) in enumerate(entries):
            kinds = {drawing_of_code(c) for c in codes}
            if not codes or sequence or None in kinds:
                out.append(None)
                continue
            kind = kinds.pop() if len(kinds) == 1 else ("edges",)
            out.append(kind if kind == ("shade",) or drawn_as(kind, rows[g]) else ("edges",))
        return out
    out = [None] * glyphs
    if not is_pc_layout(data):
        return out
    first_column, last_column = 1 << (width - 1), 1
    for g in range(0xB0, 0xE0):
        char = bytes([g]).decode("cp437")
        kind = drawing_of_code(ord(char))
        name = unicodedata.name(char)
        words = name.split()
        lines = rows[g]
        if kind == ("edges",):
            left = "LEFT" in words or "HORIZONTAL" in words or name in ("FULL BLOCK", "LEFT HALF BLOCK")
            right = "RIGHT" in words or "HORIZONTAL" in words or name in ("FULL BLOCK", "RIGHT HALF BLOCK")
            sides = (any(r & first_column for r in lines) == left and
                     any(r & last_column for r in lines) == right)
            if "BLOCK" in name:
                fits = sides and len(set(lines)) == 1
            else:
                up = "UP" in words or "VERTICAL" in words
                down = "DOWN" in words or "VERTICAL" in words
                fits = sides and (lines[0] != 0) == up and (lines[-1] != 0) == down
            if not fits:
                continue
        elif not drawn_as(kind, lines):
            continue
        out[g] = kind
    return out


def period_of(lines):
    return next(p for p in range(1, len(lines) + 1)
                if all(lines[i] == lines[i + p] for i in range(len(lines) - p)))


def shade_pattern(lines):
    """(period, first, count): the lines that repeat at least twice over, first all of
    them, then all but the last, then all but the first; None where none do."""
    for first, count in ((0, len(lines)), (0, len(lines) - 1), (1, len(lines) - 1)):
        part = lines[first:first + count]
        if part and 2 * period_of(part) <= len(part):
            return period_of(part), first, count
    return None


def runs_of(lines):
    """[(line, how many)] for each run of equal lines."""
    runs = []
    for line in lines:
        if runs and runs[-1][0] == line:
            runs[-1][1] += 1
        else:
            runs.append([line, 1])
    return runs


def longest_lit_run(lines):
    return max([n for line, n in runs_of(lines) if line != 0], default=0)


def drawn_as(kind, lines):
    """A shade repeats its pattern at least twice, in all its lines or in all but one at an
    end; a block of parts is two runs of lines, each inked or blank as the character is,
    split within an eighth of the cell of where the character's parts meet."""
    if kind[0] == "shade":
        return shade_pattern(lines) is not None
    if kind[0] == "parts":
        runs = runs_of(lines)
        if len(runs) != 2 or (runs[0][0] != 0) != kind[2] or (runs[1][0] != 0) != kind[3]:
            return False
        return abs(Fraction(runs[0][1]) - Fraction(kind[1] * len(lines), 8)) <= Fraction(len(lines), 8)
    return True


def extended(cell, line_bytes, old, new, top, kind, width=None):
    """The glyph `cell` (old lines) at `new` lines with `top` added at the top: blank lines
    for a letter; for box drawing, the edge line on each side repeated; for a shade, its
    pattern carried on in both directions past its first and last lines (an end line
    outside the pattern staying where it is), or its edges repeated where it has none,
    and blank lines instead where either would give a run of equal lit lines longer than
    the shade's own longest and one more (but for a shade of one line through the cell);
    for a block of two parts, its upper part's line down to the line nearest its share of
    the new cell (a half line going to the lower part), its lower part's below."""
    lines = [cell[r * line_bytes:(r + 1) * line_bytes] for r in range(old)]
    blank = [bytes(line_bytes)] * top + lines + [bytes(line_bytes)] * (new - old - top)
    if kind is None:
        out = blank
    elif kind[0] == "edges":
        out = [lines[0]] * top + lines + [lines[-1]] * (new - old - top)
    elif kind[0] == "shade":
        pixels = pixel_rows(cell, width if width is not None else 8 * line_bytes, line_bytes)
        pattern = shade_pattern(pixels)
        if pattern is None:
            out = [lines[0]] * top + lines + [lines[-1]] * (new - old - top)
        else:
            period, first, count = pattern
            above = [lines[first + (-d) % period] for d in range(top, 0, -1)]
            below = [lines[first + (count - 1 + d) % period] for d in range(1, new - old - top + 1)]
            out = above + lines + below
        shown = pixel_rows(b"".join(out), width if width is not None else 8 * line_bytes, line_bytes)
        own = longest_lit_run(pixels)
        if own != old and longest_lit_run(shown) > own + 1:
            out = blank
    else:
        upper = math.ceil(Fraction(kind[1] * new, 8) - Fraction(1, 2))
        out = [lines[0]] * upper + [lines[-1]] * (new - upper)
    return b"".join(out)


def count_extended(data, new_height, align="top", extend=True):
    """How many glyphs the growth draws otherwise than padded blank."""
    if not extend or new_height <= read_psf(data)[3]:
        return 0
    return sum(1 for a, b in zip(cells(resize(data, new_height, align)),
                                 cells(resize(data, new_height, align, extend=False))) if a != b)


def resize(data, new_height, align="top", extend=True):
    header_size, glyphs, _, height, line_bytes = read_psf(data)
    top = lines_at_top(data, new_height, align)
    header = bytearray(data[:header_size])
    if data[:2] == b"\x36\x04":
        header[3] = new_height
    else:
        struct.pack_into("<II", header, 20, new_height * line_bytes, new_height)
    new_cell = new_height * line_bytes
    if new_height < height:
        glyph_bytes = b"".join(cell[top * line_bytes:top * line_bytes + new_cell] for cell in cells(data))
    else:
        kinds = drawings(data) if extend and new_height > height else [None] * glyphs
        width = read_psf(data)[2]
        glyph_bytes = b"".join(extended(cell, line_bytes, height, new_height, top, kind, width)
                               for cell, kind in zip(cells(data), kinds))
    return bytes(header) + glyph_bytes + data[header_size + glyphs * height * line_bytes:]


def scale(data, across, down):
    """`data` with every pixel drawn as a block `across` wide and `down` high: PSF1 while it
    stays 8 wide, else PSF2 with a PSF1 table written in UTF-8 entry for entry; the table
    and all after it as they were otherwise."""
    if across == down == 1:
        return data
    header_size, glyphs, width, height, line_bytes = read_psf(data)
    new_width, new_height = width * across, height * down
    new_line = (new_width + 7) // 8
    out = b""
    for cell in cells(data):
        for row in pixel_rows(cell, width, line_bytes):
            bits = "".join(c * across for c in format(row, f"0{width}b"))
            line = int(bits.ljust(new_line * 8, "0"), 2).to_bytes(new_line, "big")
            out += line * down
    rest = data[header_size + glyphs * height * line_bytes:]
    psf1 = data[:2] == b"\x36\x04"
    if psf1 and across == 1:
        return data[:3] + bytes([new_height]) + out + rest
    if not psf1:
        header = bytearray(data[:header_size])
        struct.pack_into("<III", header, 20, new_height * new_line, new_height, new_width)
        return bytes(header) + out + rest
    end = table_end(data) - header_size - glyphs * height
    table = b""
    for at in range(0, end, 2):
        value = struct.unpack_from("<H", rest, at)[0]
        table += {0xFFFF: b"\xff", 0xFFFE: b"\xfe"}.get(value) or \
            chr(value).encode("utf-8", "surrogatepass")
    has_table = 1 if data[2] & 6 else 0
    return struct.pack("<8I", 0x864AB572, 0, 32, has_table, glyphs, new_height * new_line, new_height,
                       new_width) + out + table + rest[end:]


def plural(count, word):
    return f"{count} {word}" + ("" if count == 1 else "s")


def loss(data, new_height, align, extend=True):
    """`align` "default" is top, as when no --align is given, and then least-loss's own
    figure follows when it would lose fewer pixels. A font that grows tells how many
    line-drawing glyphs were extended, if any were."""
    height = read_psf(data)[3]
    if new_height >= height:
        count = count_extended(data, new_height, "top" if align == "default" else align, extend)
        return f", {plural(count, 'line-drawing glyph')} extended" if count else ""
    if align == "default":
        cut = loss(data, new_height, "top")
        least = dropped_lit(data, new_height, lines_at_top(data, new_height, "least-loss"))
        if sum(least) < sum(dropped_lit(data, new_height, 0)):
            glyphs, cut_glyphs = sum(1 for n in least if n), sum(1 for n in dropped_lit(data, new_height, 0) if n)
            cut += (f"; --align least-loss would lose fewer pixels, {sum(least)}, but in more glyphs, {glyphs}"
                    if glyphs > cut_glyphs else f"; --align least-loss would lose {sum(least)} in {glyphs}")
        return cut
    top = lines_at_top(data, new_height, align)
    bottom = height - new_height - top
    if top and bottom:
        where = f"{plural(top, 'scan line')} dropped at the top and {bottom} at the bottom"
    else:
        where = f"{plural(top + bottom, 'scan line')} dropped at the {'top' if top else 'bottom'}"
    per_glyph = dropped_lit(data, new_height, top)
    pixels = sum(per_glyph)
    if pixels == 0:
        return f", {where}: no lit pixel lost"
    return f", {where}: {plural(pixels, 'lit pixel')} lost in {plural(sum(1 for n in per_glyph if n), 'glyph')}"


def table_end(data):
    """Where the Unicode table ends (the glyphs' end when there is none)."""
    header_size, glyphs, _, height, line_bytes = read_psf(data)
    at = header_size + glyphs * height * line_bytes
    if data[:2] == b"\x36\x04":
        if not data[2] & 6:
            return at
        for _ in range(glyphs):
            while struct.unpack_from("<H", data, at)[0] != 0xFFFF:
                at += 2
            at += 2
        return at
    if not struct.unpack_from("<I", data, 12)[0] & 1:
        return at
    for _ in range(glyphs):
        at = data.index(b"\xff", at) + 1
    return at


# UTF-8 as setfont reads it: the original forms of up to six bytes, whatever they decode
# to; a continuation byte without its lead, or a lead without its continuations, is refused.
SETFONT_UTF8 = re.compile(rb"(?:[\x00-\x7f]|[\xc0-\xdf][\x80-\xbf]|[\xe0-\xef][\x80-\xbf]{2}"
                          rb"|[\xf0-\xf7][\x80-\xbf]{3}|[\xf8-\xfb][\x80-\xbf]{4}|[\xfc-\xfd][\x80-\xbf]{5})*")


def utf8_table(data):
    header_size, glyphs, _, height, line_bytes = read_psf(data)
    table = data[header_size + glyphs * height * line_bytes:table_end(data)]
    return all(SETFONT_UTF8.fullmatch(part) for entry in table.split(b"\xff") for part in entry.split(b"\xfe"))


def warnings(data, name, new_height):
    _, glyphs, width, _, _ = read_psf(data)
    out = []
    say = "setfont will refuse it"
    if data[:2] == b"\x36\x04" and data[2] & ~7:
        out.append(f"PSF1 mode bits above 2 are set; {say}")
    if data[:2] != b"\x36\x04" and struct.unpack_from("<I", data, 12)[0] & 1 and not utf8_table(data):
        out.append(f"the Unicode table is not valid UTF-8; {say}")
    trailing = len(data) - table_end(data)
    if trailing:
        out.append(f"{plural(trailing, 'byte')} after the end of the font; {say}")
    # past 32 a side, only the newer kernel's framebuffer console with the newer setfont
    newer = "the text-mode console will refuse it, as will a framebuffer console before Linux 6.12 " \
        "and setfont before kbd 2.7.1"
    if width > 64:
        out.append(f"width {width}, over 64; {say}")
    elif width > 32:
        out.append(f"width {width}, over 32; {newer}")
    elif width != 8:
        out.append(f"width {width}; the text-mode console will refuse it (a framebuffer console loads it)")
    if new_height > 128:
        out.append(f"height {new_height}, over 128; {say}")
    elif new_height > 32:
        out.append(f"height {new_height}, over 32; {newer}")
    if glyphs > 512:
        out.append(f"{glyphs} glyphs, over 512; the console will refuse it")
    elif glyphs not in (256, 512):
        out.append(f"{glyphs} glyphs; the console will pad them to {256 if glyphs < 256 else 512}")
    return "".join(f"cellfit-psf: {name}: warning: {text}\n" for text in out)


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


def tall_shade():
    """A PSF2 font of one glyph 8 wide and 4,194,268 lines, 4 MiB to the byte, its table
    giving ░, gzipped to 4 KB: every line 55 but the last, aa, so that no shift of its
    lines but one matches until the last line."""
    height = 4 * MIB - 36
    header = struct.pack("<8I", 0x864AB572, 0, 32, 1, 1, height, height, 8)
    return gzip.compress(header + b"\x55" * (height - 1) + b"\xaa" + "\u2591".encode() + b"\xff",
                         compresslevel=9, mtime=0)


def tall_pc_layout():
    """A font of 256 glyphs of 16,383 lines without a table, laid out as the PC code page
    (│ at 0xB3, ─ at 0xC4, ┼ at 0xC5), every other glyph one line but for its last, as
    a shade or a stroke is but for one line."""
    height = (4 * MIB - 32) // 256
    middle = height // 2
    glyph = {0xB3: [0x18] * height,
             0xC4: [0xFF if r == middle else 0 for r in range(height)],
             0xC5: [0xFF if r == middle else 0x18 for r in range(height)]}
    body = b"".join(bytes(glyph.get(g, [0x18] * (height - 1) + [0x3C])) for g in range(256))
    return gzip.compress(plain_psf2(256, 8, height, body=body), compresslevel=9, mtime=0)


# kind -> what it is; each tells a limit apart at its exact value or one past it.
LARGE = {
    # fonts as tall as 4 MiB holds, whose line drawing is found in time linear in its lines
    "tall-shade": tall_shade,
    "tall-pc-layout": tall_pc_layout,
    # a plain font of exactly 4 MiB, the most a file may hold: glyphs of 16 bytes, and
    # 16 trailing bytes
    "4mib": lambda: plain_psf2((4 * MIB - 48) // 16, 8, 16, rest=bytes(range(16))),
    # a gzip file of exactly 4 MiB, and one that unpacks to exactly 4 MiB
    "4mib-packed": exactly_4mib_packed,
    "4mib-unpacked": lambda: gzip.compress(LARGE["4mib"](), compresslevel=9, mtime=0),
    # and one byte past each: a gzip file of 4 MiB + 1, and one that unpacks to it
    "4mib-and-1-packed": lambda: exactly_4mib_packed() + b"\0",
    "4mib-and-1-unpacked": lambda: gzip.compress(LARGE["4mib"]() + b"\0", compresslevel=9, mtime=0),
    # a plain font of 4 MiB of random glyphs, whose gzip file is bigger
    "4mib-random": lambda: plain_psf2((4 * MIB - 32) // 16, 8, 16,
                                      body=random.Random(4).randbytes(4 * MIB - 32)),
    # at 32 scan lines exactly 4 MiB, header included: 131071 glyphs of one byte
    "4mib-at-32": lambda: plain_psf2((4 * MIB - 32) // 32, 8, 1),
    # the same with one trailing byte more, which would make 4 MiB + 1
    "4mib-at-32-and-1": lambda: plain_psf2((4 * MIB - 32) // 32, 8, 1, rest=b"\x01"),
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
                for height in (4, 14, 32, 64, 128):
                    with open(os.path.join(directory, f"{name}.at{height}"), "wb") as f:
                        f.write(resize(data, height))


SETUPCON_NAME = re.compile(r"^([^-]+-.*?[^0-9])([1-9][0-9]{0,2})(?:x([1-9][0-9]{0,2}))?(?:\.psfu?)?(?:\.(?:gz|bz2|xz|zst))?$")


def installed_sizes(path):
    """The sizes, other than the font's own, at which its code set and face are in its own
    directory and in /usr/share/consolefonts: {(width, height): setupcon's name}."""
    own = SETUPCON_NAME.match(os.path.basename(path))
    if not own:
        return {}
    stem = own[1]
    own_size = read_psf(read_file(path))[2:4]
    found = {}
    for directory in (os.path.dirname(path) or ".", "/usr/share/consolefonts"):
        try:
            names = sorted(os.listdir(directory))
        except OSError:
            continue
        for name in names:
            m = SETUPCON_NAME.match(name)
            if m and m[1] == stem:
                try:
                    _, _, width, height, _ = read_psf(read_file(os.path.join(directory, name)))
                except (OSError, struct.error, EOFError, gzip.BadGzipFile):
                    continue
                size = (width, height)
                if size != own_size:
                    found.setdefault(size, f"{stem}{m[2]}" + (f"x{m[3]}" if m[3] else ""))
    return dict(sorted(found.items(), key=lambda item: (item[0][1], item[0][0])))


def scaled_least_loss(data, factor, new_height):
    """What a cut of `data` scaled by `factor` to `new_height` loses where it loses least,
    worked out from the unscaled glyphs: scaled line r is line r // factor, each of its
    pixels `factor` wide. (pixels, glyphs)."""
    _, _, width, height, line_bytes = read_psf(data)
    per_glyph_line = [[factor * lit(cell[l * line_bytes:(l + 1) * line_bytes], width, line_bytes)
                       for l in range(height)] for cell in cells(data)]
    scaled_height = height * factor
    change = scaled_height - new_height
    by_line = [sum(glyph[r // factor] for glyph in per_glyph_line) for r in range(scaled_height)]
    top = min(range(change + 1), key=lambda t: (sum(by_line[:t]) + sum(by_line[t + new_height:]),
                                                 abs(t - change // 2), t))
    dropped = [r for r in range(scaled_height) if r < top or r >= top + new_height]
    losses = [sum(glyph[r // factor] for r in dropped) for glyph in per_glyph_line]
    return sum(losses), sum(1 for n in losses if n)


def version_of(text):
    m = re.search(r"(\d+)\.(\d+)(?:\.(\d+))?", text)
    return (int(m[1]), int(m[2]), int(m[3] or 0)) if m else None


def running_system():
    """The kernel's version and that of setfont's kbd, as uname and setfont -V tell them."""
    kernel = version_of(os.uname().release)
    try:
        said = subprocess.run(["setfont", "-V"], capture_output=True, text=True, stdin=subprocess.DEVNULL).stdout
        kbd = version_of(said.split(" kbd ", 1)[1]) if " kbd " in said else None
    except OSError:
        kbd = None
    return kernel, kbd


def screen(data, name, sw, sh, run_scale=(1, 1)):
    """The lines of -i --screen, worked out apart from cellfit-psf."""
    _, _, width, height, _ = read_psf(data)
    kernel, kbd = running_system()
    lines = []

    def fit(w, h):
        cl, ll = sw % w, sh % h
        return (f"{sw // w} columns and {sh // h} rows, {cl} pixel column{'' if cl == 1 else 's'} and "
                f"{ll} pixel line{'' if ll == 1 else 's'} left over")

    def needs(w, h):
        if w <= 32 and h <= 32:
            return ""
        over = "wide and high" if w > 32 and h > 32 else "wide" if w > 32 else "lines"
        text = f"; over 32 {over}, it needs Linux 6.12 with kbd 2.7.1 (Debian 13)"
        refusing = []
        if kernel and kernel < (6, 12, 0):
            refusing.append("Linux %d.%d.%d" % kernel)
        if kbd and kbd < (2, 7, 1):
            refusing.append("setfont of kbd %d.%d.%d" % kbd)
        if refusing:
            text += f"; this system's {' and '.join(refusing)} refuse{'' if len(refusing) == 2 else 's'} it"
        return text

    def line(label, w, h, rest=""):
        lines.append(f"cellfit-psf: {name}: on a {sw}x{sh} screen, {label} ({w}x{h}): {fit(w, h)}{rest}{needs(w, h)}")

    if run_scale[0] != run_scale[1]:
        line(f"--scale {run_scale[0]}x{run_scale[1]}, the scaled font", width * run_scale[0], height * run_scale[1])
    sizes = installed_sizes(name)
    for (w, h), size_name in sizes.items():
        line(size_name, w, h)
    for k in range(1, 9):
        w, h = width * k, height * k
        if w > 64 or h > 128:
            break
        finer = [(j, n) for j in range(2, k) for (sw_, sh_), n in sizes.items() if sw_ * j == w and sh_ * j == h]
        if finer:
            j, n = finer[0]
            line(f"{n} --scale {j}", w, h, f"; the cell of --scale {k}, drawn at {h // j} lines")
        run_scaled = k > 1 and run_scale == (k, k)
        label = "as it is" if k == 1 else f"--scale {k}" + (", the scaled font" if run_scaled else "")
        line(label, w, h)
        below = next((x for x in range(h, 3, -1) if sh % x == 0), 0)
        above = next((x for x in range(h, 129) if sh % x == 0), 0)
        if below == h:
            continue
        rows = []
        if above:
            pad = above - h
            rows.append((0, -(sh // above), f"{label}{',' * run_scaled} at {above} lines", above,
                         f"; padded by {pad} blank line{'' if pad == 1 else 's'}"))
        if below:
            pixels, glyphs = scaled_least_loss(data, k, below)
            lost = ("no lit pixel lost" if pixels == 0 else
                    f"{plural(pixels, 'lit pixel')} lost in {plural(glyphs, 'glyph')}")
            rows.append((pixels, -(sh // below), f"{label}{',' * run_scaled} at {below} lines", below,
                         f"; cut by {plural(h - below, 'line')} with --align least-loss: {lost}"))
        for _, _, text, new_height, rest in sorted(rows, key=lambda row: row[:2]):
            line(text, w, new_height, rest)
    return "".join(l + "\n" for l in lines)


def read_file(path):
    with open(path, "rb") as f:
        data = f.read()
    return gzip.decompress(data) if data[:2] == b"\x1f\x8b" else data


def main(args):
    if args[:1] == ["make"]:
        make(args[1])
    elif args[:1] == ["resize"]:
        sys.stdout.buffer.write(resize(read_file(args[1]), int(args[2]), *args[3:4],
                                       extend="no-extend" not in args[4:]))
    elif args[:1] == ["scale"]:
        across, _, down = args[2].partition("x")
        sys.stdout.buffer.write(scale(read_file(args[1]), int(across), int(down or across)))
    elif args[:1] == ["entries"]:
        print(full_entries(read_file(args[1])))
    elif args[:1] == ["loss"]:
        print(loss(read_file(args[1]), int(args[2]), args[3], extend="no-extend" not in args[4:]),
              end="")
    elif args[:1] == ["screen"]:
        across, _, down = (args[4:5] or ["1"])[0].partition("x")
        print(screen(read_file(args[1]), args[1], int(args[2]), int(args[3]),
                     (int(across), int(down or across))), end="")
    elif args[:1] == ["warnings"]:
        print(warnings(read_file(args[1]), args[2], int(args[3])), end="")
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
