#!/usr/bin/env python3
"""Redraws every 256- and 512-glyph PSF font in a directory in a few cells with cellfit-psf
--redraw, and checks each result against the input:

  redrawn_fonts.py CELLFIT_PSF FONT_DIRECTORY WORK_DIRECTORY
  redrawn_fonts.py strokes FILE HEIGHT [bold]
                                           writes a PSF2 font of 512 glyphs of 8xHEIGHT with
                                           psffont.py's Unicode table: glyph 0 a 1-pixel
                                           stem, 1 a 2-pixel stem, 2 an X of two diagonals, 3 an H,
                                           each pixel 2 wide where bold, the rest blank
  redrawn_fonts.py picture FILE GLYPH      the glyph as rows of # (lit) and .
  redrawn_fonts.py parts FILE GLYPH        how many parts of lit pixels the glyph has
  redrawn_fonts.py edges OLD NEW           checks that each line-drawing glyph of OLD (as
                                           psffont.py finds them) reaches in NEW the edges
                                           of the cell it reached in OLD (the shades
                                           aside), and that each block of two parts is
                                           split at its eighths of the new cell;
                                           prints the glyphs that do not, and exits 1

- the result has the cell asked for and as many glyphs; its Unicode table and all after it
  are the input's byte for byte where the version stays, and entry for entry where a PSF1
  font becomes PSF2;
- no glyph with a lit pixel comes out blank;
- where the cell grows both ways, each glyph has as many parts of lit pixels (each pixel
  joined to its eight neighbours) as before, so that no stroke is broken and none run
  together, the shades aside, whose pattern repeats over the new cell;
- letters that stand on the baseline in the input (a c e m n o r s u v w x z where all
  end on one line) all end on one line in the result.
Prints how many fonts and redraws were checked; exits 1 on the first font that fails.
"""
import concurrent.futures
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import psffont  # noqa: E402
from console_fonts import fonts  # noqa: E402

# The cells every font is redrawn in, as cellfit-psf takes them: a height alone keeps the
# font's width.
CELLS = ("12x24", "16x32", "24x48", "10x20", "6x12", "40")
ON_THE_LINE = "acemnorsuvwxz"
SHADES = range(0x2591, 0x2594)


def rows_of(data):
    _, _, width, _, line_bytes = psffont.read_psf(data)
    return [psffont.pixel_rows(cell, width, line_bytes) for cell in psffont.cells(data)]


def parts(rows):
    """The parts of lit pixels of a glyph, each pixel joined to its eight neighbours: the
    runs of each row, joined where they touch a run of the row above."""
    parent = {}

    def find(run):
        while parent[run] != run:
            parent[run] = parent[parent[run]]
            run = parent[run]
        return run

    above = []
    for y, row in enumerate(rows):
        here = []
        x = 0
        while row >> x:
            if not (row >> x) & 1:
                x += ((row >> x) & -(row >> x)).bit_length() - 1
                continue
            start = x
            while (row >> x) & 1:
                x += 1
            run = (y, start, x - 1)
            parent[run] = run
            for other in above:
                if other[1] <= x and other[2] >= start - 1:
                    parent[find(run)] = find(other)
            here.append(run)
        above = here
    return len({find(run) for run in parent})


def bottom(rows):
    lit = [y for y, row in enumerate(rows) if row]
    return lit[-1] if lit else None


def letters_line(data, rows):
    """The last line of the letters on the line, if they all end on one line; else None."""
    entries = psffont.table_entries(data)
    glyphs = []
    for char in ON_THE_LINE:
        if entries is None:
            glyphs.append(ord(char))
        else:
            found = [g for g, codes in enumerate(entries) if ord(char) in codes]
            if not found:
                return None
            glyphs.append(found[0])
    ends = {bottom(rows[g]) for g in glyphs}
    return ends.pop() if len(ends) == 1 else None


def shade_glyphs(data):
    entries = psffont.table_entries(data)
    if entries is None:
        return set(range(0xB0, 0xB3))
    return {g for g, codes in enumerate(entries) if any(c in SHADES for c in codes)}


def rest_of(data):
    header_size, glyphs, _, height, line_bytes = psffont.read_psf(data)
    return data[header_size + glyphs * height * line_bytes:]


def check(cellfit_psf, work, index, path, data):
    here = os.path.join(work, str(index))
    os.makedirs(here)
    _, glyphs, width, height, _ = psffont.read_psf(data)
    before = rows_of(data)
    line = letters_line(data, before)
    shades = shade_glyphs(data)
    redraws = 0
    for cell in CELLS:
        new_width, new_height = (int(n) for n in cell.split("x")) if "x" in cell else (width, int(cell))
        if new_width > 64 or (new_width, new_height) == (width, height):
            continue
        out = os.path.join(here, f"{cell}.psf")
        run = subprocess.run([cellfit_psf, "-q", "--redraw", path, out, cell],
                             stdin=subprocess.DEVNULL, capture_output=True)
        if run.returncode != 0 or run.stdout or run.stderr:
            raise AssertionError(f"{path} to {cell}: status {run.returncode}: {run.stderr!r}")
        redraws += 1
        with open(out, "rb") as f:
            result = f.read()
        if psffont.read_psf(result)[1:4] != (glyphs, new_width, new_height):
            raise AssertionError(f"{path} to {cell}: {psffont.read_psf(result)[1:4]}")
        if result[:2] == data[:2]:
            if rest_of(result) != rest_of(data):
                raise AssertionError(f"{path} to {cell}: the table not kept byte for byte")
        elif psffont.full_entries(result) != psffont.full_entries(data):
            raise AssertionError(f"{path} to {cell}: the table not kept entry for entry")
        after = rows_of(result)
        blank = [g for g in range(glyphs) if any(before[g]) and not any(after[g])]
        if blank:
            raise AssertionError(f"{path} to {cell}: glyphs {blank} blank")
        if new_width >= width and new_height >= height:
            broken = [g for g in range(glyphs)
                      if g not in shades and parts(before[g]) != parts(after[g])]
            if broken:
                raise AssertionError(f"{path} to {cell}: glyphs {broken[:10]} not as many parts")
        if line is not None and letters_line(result, after) is None:
            raise AssertionError(f"{path} to {cell}: the letters do not end on one line")
    return redraws


def strokes(path, height, bold=False):
    font = bytearray(psffont.psf2(glyphs=512, width=8, height=height, table=True))
    font[32:32 + 512 * height] = bytes(512 * height)
    pictures = [
        ["...#...."] * (height - 2),
        ["...##..."] * (height - 2),
        ["".join("#" if x in (min(y, 7), 7 - min(y, 7)) else "." for x in range(8))
         for y in range(height - 2)],
        [".#....#."] * ((height - 3) // 2) + [".######."] + [".#....#."] * ((height - 2) // 2),
    ]
    for glyph, rows in enumerate(pictures):
        rows = ["........"] + rows + ["........"]
        lines = [int(r.replace("#", "1").replace(".", "0"), 2) for r in rows]
        lines = [(line | line >> 1) if bold else line for line in lines]
        font[32 + glyph * height:32 + (glyph + 1) * height] = bytes(lines)
    with open(path, "wb") as f:
        f.write(font)
    return 0


def glyph_rows(path, glyph):
    with open(path, "rb") as f:
        data = f.read()
    width = psffont.read_psf(data)[2]
    return [format(row, f"0{width}b").replace("0", ".").replace("1", "#") for row in rows_of(data)[glyph]], rows_of(data)[glyph]


def sides(rows, width):
    """The edges of the cell a glyph reaches: top, bottom, left, right."""
    return (bool(rows[0]), bool(rows[-1]), any(r >> (width - 1) for r in rows), any(r & 1 for r in rows))


def edges(old_path, new_path):
    with open(old_path, "rb") as f:
        old = f.read()
    with open(new_path, "rb") as f:
        new = f.read()
    old_width, new_width = psffont.read_psf(old)[2], psffont.read_psf(new)[2]
    before, after = rows_of(old), rows_of(new)
    wrong = []
    for glyph, kind in enumerate(psffont.drawings(old)):
        if kind is None or kind == ("shade",):
            continue
        if sides(before[glyph], old_width) != sides(after[glyph], new_width):
            wrong.append(glyph)
        full_old, full_new = (1 << old_width) - 1, (1 << new_width) - 1
        if kind[0] == "parts":
            # the upper part ends where its eighths of the new cell end, as a growth draws it
            upper = next(y for y, row in enumerate(after[glyph]) if row != after[glyph][0])
            if ({r in (0, full_old) for r in before[glyph]} != {r in (0, full_new) for r in after[glyph]}
                    or upper != (kind[1] * len(after[glyph]) + 3) // 8):
                wrong.append(glyph)
    if wrong:
        print(f"{new_path}: line drawing not as in {old_path}: glyphs {wrong}")
    return 1 if wrong else 0


def main(cellfit_psf, directory, work):
    found = list(fonts(directory))
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        jobs = [pool.submit(check, cellfit_psf, work, i, path, data)
                for i, (path, data) in enumerate(found)]
        redraws = sum(job.result() for job in jobs)
    print(f"redrawn fonts: checked {len(found)} fonts, {redraws} redraws")
    return 0 if found else 1


if __name__ == "__main__":
    if sys.argv[1] == "strokes":
        sys.exit(strokes(sys.argv[2], int(sys.argv[3]), sys.argv[4:5] == ["bold"]))
    if sys.argv[1] == "picture":
        print("\n".join(glyph_rows(sys.argv[2], int(sys.argv[3]))[0]))
        sys.exit(0)
    if sys.argv[1] == "edges":
        sys.exit(edges(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "parts":
        print(parts(glyph_rows(sys.argv[2], int(sys.argv[3]))[1]))
        sys.exit(0)
    sys.exit(main(*sys.argv[1:4]))
