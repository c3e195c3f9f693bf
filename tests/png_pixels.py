#!/usr/bin/env python3
"""Reads an 8-bit RGB PNG file, or an indexed one of 1, 2, 4 or 8 bits a pixel, without any
library beyond Python's own; an indexed one's pixels are told as the RGB of their colours.

  png_pixels.py FILE            prints "WIDTH HEIGHT"
  png_pixels.py FILE X Y ...    prints "R G B" of each pixel (X, Y), one a line
  png_pixels.py FILE --rows     writes the picture's rows, unfiltered RGB bytes, on
                                standard output
"""
import struct
import sys
import zlib


def read_png(path, decode=True):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header, palette = 8, b"", None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            sys.exit(f"{path}: bad CRC in {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    indexed = colour == 3 and depth in (1, 2, 4, 8) and palette
    if interlace != 0 or not ((depth, colour) == (8, 2) or indexed):
        sys.exit(f"{path}: neither 8-bit RGB nor indexed, without interlace")
    if not decode:
        return width, height, None
    if not indexed:
        return width, height, unfilter(zlib.decompress(idat), width * 3, height, 3)
    rows = unfilter(zlib.decompress(idat), (width * depth + 7) // 8, height, 1)
    return width, height, expand(rows, width, depth, palette)


def expand(rows, width, depth, palette):
    """Indexed rows as RGB rows: each byte's pixels, the first in its high bits, looked up in
    the palette; an index past it is no picture of ours."""
    per_byte, mask = 8 // depth, (1 << depth) - 1
    table = []
    for byte in range(256):
        indices = [(byte >> (8 - depth * (i + 1))) & mask for i in range(per_byte)]
        table.append(b"".join(palette[i] if i < len(palette) else b"?" for i in indices))
    out = []
    for row in rows:
        line = b"".join(table[b] for b in row)[:width * 3]
        if b"?" in line:
            sys.exit("a pixel's index is past the palette")
        out.append(bytearray(line))
    return out


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def unfilter(raw, stride, height, bpp):
    rows, prior = [], bytearray(stride)
    blank = bytes(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        # the filters that need no byte's neighbours, the quick way
        if kind == 0 or (kind == 2 and line == blank):
            line = line if kind == 0 else bytearray(prior)
            rows.append(line)
            prior = line
            continue
        if kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prior))
            rows.append(line)
            prior = line
            continue
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = prior[i], prior[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]) % 256
        rows.append(line)
        prior = line
    return rows


def main(args):
    width, height, rows = read_png(args[0], decode=len(args) > 1)
    if args[1:] == ["--rows"]:
        for row in rows:
            sys.stdout.buffer.write(row)
        return
    if len(args) == 1:
        print(width, height)
    for x, y in zip(args[1::2], args[2::2]):
        pixel = rows[int(y)][int(x) * 3:int(x) * 3 + 3]
        print(*pixel)


if __name__ == "__main__":
    main(sys.argv[1:])
