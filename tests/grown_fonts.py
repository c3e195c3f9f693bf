#!/usr/bin/env python3
"""Grows every 256- and 512-glyph PSF font in a directory by 1, 2 and 4 scan lines (as far
as 32) with each alignment, with cellfit-psf and with cellfit-psf --no-extend, and holds the line drawing
it extends to the rules, worked out apart from cellfit-psf by psffont.py:

  grown_fonts.py CELLFIT_PSF FONT_DIRECTORY WORK_DIRECTORY

- with --no-extend, every glyph is padded blank;
- without it, the font is psffont.py's, glyph for glyph: only the glyphs that the Unicode
  table gives to box drawing and blocks alone, or, in a font without a table that is laid
  out as the PC code page, the glyphs at its places drawn as its line drawing, differ from
  the blank-padded font, and a font without a table laid out otherwise comes out byte for
  byte as with --no-extend;
- the half blocks ▀ and ▄ are halves of the new cell, the lower half taking an odd line;
- the written line counts exactly the glyphs that differ;
- -i names the layout found, and counts the glyphs a growth of a line at each end changes.
Prints what was checked; exits 1 on the first font that fails.
"""
import concurrent.futures
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import psffont  # noqa: E402
from console_fonts import fonts  # noqa: E402

GROWTHS = (1, 2, 4)
ALIGNMENTS = ("top", "bottom", "center", "least-loss")
HALVES = {0x2580: "upper", 0x2584: "lower"}


def run_psf(cellfit_psf, *arguments):
    run = subprocess.run([cellfit_psf, *arguments], stdin=subprocess.DEVNULL,
                         capture_output=True, timeout=60)
    if run.returncode != 0 or run.stdout:
        raise AssertionError(f"{arguments}: status {run.returncode}: {run.stderr!r}")
    return run.stderr.decode()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def half_glyphs(data, kinds):
    """The glyphs that stand for ▀ or ▄ alone and are drawn as two parts: which half each is."""
    entries = psffont.table_entries(data)
    if entries is None:
        places = {0xDF: "upper", 0xDC: "lower"}
        return {g: half for g, half in places.items() if kinds[g] and kinds[g][0] == "parts"}
    return {g: HALVES[codes[0]] for g, codes in enumerate(entries)
            if len(set(codes)) == 1 and codes[0] in HALVES and kinds[g] and kinds[g][0] == "parts"}


def check_halves(path, new, result, halves):
    _, _, width, _, line_bytes = psffont.read_psf(result)
    glyphs = psffont.cells(result)
    for glyph, half in halves.items():
        rows = psffont.pixel_rows(glyphs[glyph], width, line_bytes)
        inked = [r != 0 for r in rows]
        upper = new // 2
        expected = [half == "upper"] * upper + [half == "lower"] * (new - upper)
        if inked != expected:
            raise AssertionError(f"{path} at {new}: glyph {glyph:#x}, the {half} half, is inked "
                                 f"in lines {[i for i, x in enumerate(inked) if x]}")


def check(cellfit_psf, work, index, path, data):
    here = os.path.join(work, str(index))
    os.makedirs(here)
    height = psffont.read_psf(data)[3]
    kinds = psffont.drawings(data)
    pc = psffont.table_entries(data) is None and psffont.is_pc_layout(data)
    halves = half_glyphs(data, kinds)
    said = run_psf(cellfit_psf, "-i", path)
    layout = ("by the Unicode table" if psffont.table_entries(data) is not None
              else "the PC code page's" if pc else None)
    if layout is None:
        line = "line drawing: none (no Unicode table, and not laid out as the PC code page): " \
               "every glyph is padded blank as it grows"
    else:
        count = psffont.count_extended(data, height + 2, "center")
        line = f"line drawing: {layout}, {psffont.plural(count, 'glyph')} extended as it grows"
    if f"{path}: {line}\n" not in said:
        raise AssertionError(f"{path}: -i said {said!r}, not {line!r}")
    changed = conversions = 0
    for growth in GROWTHS:
        new = height + growth
        if new > 32:
            continue
        for align in ALIGNMENTS:
            grown = os.path.join(here, f"{new}-{align}.psf")
            blank = os.path.join(here, f"{new}-{align}-blank.psf")
            said = run_psf(cellfit_psf, "-a", align, path, grown, str(new))
            run_psf(cellfit_psf, "--no-extend", "-a", align, path, blank, str(new))
            result, padded = read(grown), read(blank)
            where = f"{path} at {new}, {align}"
            if padded != psffont.resize(data, new, align, extend=False):
                raise AssertionError(f"{where}, --no-extend: not padded blank")
            differ = [g for g, (a, b) in enumerate(zip(psffont.cells(result), psffont.cells(padded)))
                      if a != b]
            stray = [g for g in differ if kinds[g] is None]
            if stray:
                raise AssertionError(f"{where}: glyphs {[hex(g) for g in stray]} are no line "
                                     "drawing, yet differ from --no-extend")
            if result != psffont.resize(data, new, align):
                raise AssertionError(f"{where}: line drawing not drawn as the rules draw it")
            check_halves(path, new, result, halves)
            told = f", {psffont.plural(len(differ), 'line-drawing glyph')} extended" if differ else ""
            if not said.endswith(f"x{new}{told}\n"):
                raise AssertionError(f"{where}: said {said!r}, but {len(differ)} glyphs differ")
            changed += len(differ)
            conversions += 2
    table = psffont.table_entries(data) is not None
    return table, pc, changed, conversions


def main(cellfit_psf, directory, work):
    found = list(fonts(directory))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        jobs = [pool.submit(check, cellfit_psf, work, i, path, data)
                for i, (path, data) in enumerate(found)]
        results = [job.result() for job in jobs]
    tables = sum(1 for table, _, _, _ in results if table)
    pc = sum(1 for _, pc, _, _ in results if pc)
    other = len(found) - tables - pc
    print(f"grown fonts: {len(found)} fonts ({tables} by their table, {pc} laid out as the PC "
          f"code page, {other} with no line drawing), "
          f"{sum(n for _, _, _, n in results)} conversions, "
          f"{sum(c for _, _, c, _ in results)} glyphs extended")
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
