#!/usr/bin/env python3
"""What the X font tests read of the PSF fonts the commands write, and of console fonts.

  xfonts.py glyphs FONT INDEX...   each glyph's rows, '#' for a lit pixel, '.' for none
  xfonts.py table FONT             each glyph's index and code points, U+XXXX, a line each
  xfonts.py like MADE CONSOLE      the glyphs where MADE, made like CONSOLE, differs from it;
                                   each must be blank in MADE, and their count is printed
"""
import gzip
import struct
import sys


def read(path):
    """(glyphs, width, height, line bytes, [glyph bytes], [[code points of each glyph]])"""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        count, height = (512 if data[2] & 1 else 256), data[3]
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        table, entries, entry = data[4 + count * height:], [], []
        for (value,) in struct.iter_unpack("<H", table[:len(table) // 2 * 2]):
            if value == 0xFFFF:
                entries.append(entry)
                entry = []
            elif value == 0xFFFE:
                entry.append(None)
            else:
                entry.append(value)
        return count, 8, height, 1, glyphs, [codes_before_sequence(e) for e in entries]
    assert data[:4] == b"\x72\xb5\x4a\x86", path
    header, flags, count, size, height, width = struct.unpack("<6I", data[8:32])
    glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
    entries = []
    if flags & 1:
        for raw in data[header + count * size:].split(b"\xff")[:count]:
            entries.append([ord(c) for c in raw.split(b"\xfe")[0].decode("utf-8")])
    return count, width, height, (width + 7) // 8, glyphs, entries


def codes_before_sequence(entry):
    return entry[:entry.index(None)] if None in entry else entry


def picture(font, index):
    _, width, height, line, glyphs, _ = font
    glyph = glyphs[index]
    rows = []
    for r in range(height):
        bits = int.from_bytes(glyph[r * line:(r + 1) * line], "big")
        rows.append("".join("#" if bits >> (line * 8 - 1 - c) & 1 else "." for c in range(width)))
    return rows


def main():
    command, path = sys.argv[1], sys.argv[2]
    font = read(path)
    if command == "glyphs":
        for index in sys.argv[3:]:
            print(index)
            print("\n".join(picture(font, int(index, 0))))
    elif command == "table":
        for index, entry in enumerate(font[5]):
            print(index, " ".join(f"U+{code:04X}" for code in entry))
    elif command == "like":
        console = read(sys.argv[3])
        assert font[0] == console[0] and font[5] == console[5], "not the console font's table"
        differ = [i for i in range(font[0]) if picture(font, i) != picture(console, i)]
        for index in differ:
            assert set(font[4][index]) <= {0}, f"glyph {index} differs and is not blank"
        print(len(differ))


main()
