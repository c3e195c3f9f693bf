#!/usr/bin/env python3
"""Grows every 256- and 512-glyph PSF font in a directory by 1, 2 and 4 scan lines with each
alignment, with cellfit-psf and with cellfit-psf --no-extend, and scaled by 2 then grown by 2,
and holds the line drawing it extends to the rules, worked out apart from cellfit-psf by
psffont.py:

  grown_fonts.py CELLFIT_PSF FONT_DIRECTORY WORK_DIRECTORY

- with --no-extend, every glyph is padded blank;
- without it, the font is psffont.py's, glyph for glyph: only the glyphs that the Unicode
  table gives to box drawing and blocks alone, or, in a font without a table that is laid
  out as the PC code page, the glyphs at its places drawn as its line drawing, differ from
  the blank-padded font, and a font without a table laid out otherwise comes out byte for
  byte as with --no-extend;
- the half blocks ▀ and ▄ are halves of the new cell, the lower half taking an odd line;
- no shade gets a run of equal lit lines longer than its own longest run and one more, but
  a shade of one line through the cell;
- the written line counts exactly the glyphs that differ;
- -i names the layout found, and counts the glyphs a growth of a line at each end changes;
- --scale 2 is psffont.py's scale, its Unicode table the same entry for entry, and grown by 2
  lines more it is psffont.py's growth of that, line drawing and halves as above.
The fonts whose table gives 0xB0 to 0xDF the PC code page's characters are checked once
more with their table taken away, as fonts laid out as the PC code page.
Prints what was checked; exits 1 on the first font that fails.
"""
import concurrent.futures
import os
import struct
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


def shade_glyphs(data, kinds):
    return [g for g, kind in enumerate(kinds) if kind == ("shade",)]


def check_shades(path, new, data, result, shades):
    _, _, width, _, line_bytes = psffont.read_psf(result)
    old, grown = psffont.cells(data), psffont.cells(result)
    for glyph in shades:
        own = psffont.pixel_rows(old[glyph], width, line_bytes)
        rows = psffont.pixel_rows(grown[glyph], width, line_bytes)
        longest = psffont.longest_lit_run(own)
        if longest != len(own) and psffont.longest_lit_run(rows) > longest + 1:
            raise AssertionError(f"{path} at {new}: shade {glyph:#x} has a run of "
                                 f"{psffont.longest_lit_run(rows)} equal lines, its own {longest}")


def cp437_layout(data):
    """Whether the table gives each of 0xB0 to 0xDF the PC code page's character there."""
    entries = psffont.table_entries(data)
    return entries is not None and len(entries) >= 256 and all(
        ord(bytes([g]).decode("cp437")) in entries[g] for g in range(0xB0, 0xE0))


def without_table(data):
    """The font with its Unicode table taken away: the flag off and the table gone."""
    header_size, glyphs, _, height, line_bytes = psffont.read_psf(data)
    end = header_size + glyphs * height * line_bytes
    if data[:2] == b"\x36\x04":
        return data[:2] + bytes([data[2] & ~6 & 0xFF]) + data[3:end]
    header = bytearray(data[:header_size])
    struct.pack_into("<I", header, 12, struct.unpack_from("<I", header, 12)[0] & ~1)
    return bytes(header) + data[header_size:end]


def check(cellfit_psf, work, index, path, data, stripped):
    here = os.path.join(work, str(index))
    os.makedirs(here)
    if stripped:  # the font's data with its table taken away, in a file of its own
        path = os.path.join(here, os.path.basename(path).split(".")[0] + "-no-table.psf")
        with open(path, "wb") as f:
            f.write(data)
    height = psffont.read_psf(data)[3]
    kinds = psffont.drawings(data)
    pc = psffont.table_entries(data) is None and psffont.is_pc_layout(data)
    halves = half_glyphs(data, kinds)
    shades = shade_glyphs(data, kinds)
    said = run_psf(cellfit_psf, "-i", path)
    layout = ("by the Unicode table" if psffont.table_entries(data) is not None
              else "the PC code page's" if pc else None)
    if layout is None:
        line = "line drawing: none (no Unicode table, and not laid out as the PC code page): " \
               "every glyph is padded blank as it grows"
    else:
        count = psffont.count_extended(data, height + 2, "center")
        line = f"line drawing: {layout}, {psffont.plural(count, 'glyph')} extended as it grows " \
            "by a line at each end"
    if f"{path}: {line}\n" not in said:
        raise AssertionError(f"{path}: -i said {said!r}, not {line!r}")
    changed = conversions = 0
    for growth in GROWTHS:
        new = height + growth
        if new > psffont.MAX_HEIGHT:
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
            check_shades(path, new, data, result, shades)
            told = f", {psffont.plural(len(differ), 'line-drawing glyph')} extended" if differ else ""
            if not said.endswith(f"x{new}{told}\n"):
                raise AssertionError(f"{where}: said {said!r}, but {len(differ)} glyphs differ")
            changed += len(differ)
            conversions += 2
    changed, conversions = scaled_check(cellfit_psf, here, path, data, changed, conversions)
    table = psffont.table_entries(data) is not None
    return table, pc, changed, conversions


def scaled_check(cellfit_psf, here, path, data, changed, conversions):
    """The font doubled, as it is and grown by 2 more lines, with the alignments that pad at
    the bottom and at both ends."""
    doubled = psffont.scale(data, 2, 2)
    if psffont.full_entries(doubled) != psffont.full_entries(data):
        raise AssertionError(f"{path}: the oracle's scale changed the table")
    height = psffont.read_psf(doubled)[3]
    width = psffont.read_psf(doubled)[2]
    out = os.path.join(here, "doubled.psf")
    if width > 64 or height > 128:
        # Debian 13 ships fonts up to 64 wide and 118 high, which doubled pass what the
        # kernel takes: refused, and nothing written
        own = psffont.read_psf(data)[3]
        run = subprocess.run([cellfit_psf, "-q", "--scale", "2", path, out, str(own)],
                             capture_output=True)
        expected = f"cellfit-psf: {path}: scaled by 2x2 it would be {width}x{height}, past 64x128\n"
        if run.returncode != 1 or run.stderr.decode() != expected or os.path.exists(out):
            raise AssertionError(f"{path} doubled to {width}x{height}: status {run.returncode}, "
                                 f"{run.stderr!r}, not refused as past 64x128")
        return changed, conversions
    run_psf(cellfit_psf, "--scale", "2", path, out, str(height))
    if read(out) != doubled:
        raise AssertionError(f"{path}: --scale 2 is not every pixel a 2x2 block")
    kinds = psffont.drawings(doubled)
    halves = half_glyphs(doubled, kinds)
    # a doubled font of 128 lines can grow no more
    for align in ("top", "center") if height + 2 <= 128 else ():
        grown = os.path.join(here, f"doubled-{align}.psf")
        said = run_psf(cellfit_psf, "--scale", "2", "-a", align, path, grown, str(height + 2))
        result = read(grown)
        if result != psffont.resize(doubled, height + 2, align):
            raise AssertionError(f"{path} doubled, at {height + 2}, {align}: line drawing not "
                                 "drawn as the rules draw it")
        check_halves(f"{path} doubled", height + 2, result, halves)
        padded = psffont.resize(doubled, height + 2, align, extend=False)
        differ = sum(1 for a, b in zip(psffont.cells(result), psffont.cells(padded)) if a != b)
        told = f", {psffont.plural(differ, 'line-drawing glyph')} extended" if differ else ""
        if not said.endswith(f"x{height + 2}{told}\n"):
            raise AssertionError(f"{path} doubled, {align}: said {said!r}, but {differ} differ")
        changed += differ
        conversions += 1
    return changed, conversions


def main(cellfit_psf, directory, work):
    found = [(path, data, False) for path, data in fonts(directory)]
    found += [(path, without_table(data), True) for path, data, _ in found if cp437_layout(data)]
    # processes, not threads: the oracle is Python, and threads would take turns
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        jobs = [pool.submit(check, cellfit_psf, work, i, path, data, stripped)
                for i, (path, data, stripped) in enumerate(found)]
        results = [job.result() for job in jobs]
    tables = sum(1 for table, _, _, _ in results if table)
    pc = sum(1 for _, pc, _, _ in results if pc)
    other = len(found) - tables - pc
    stripped = sum(1 for _, _, taken in found if taken)
    print(f"grown fonts: {len(found)} fonts ({tables} by their table, {pc} laid out as the PC "
          f"code page, {stripped} of them with their table taken away, {other} with no line "
          f"drawing), "
          f"{sum(n for _, _, _, n in results)} conversions, "
          f"{sum(c for _, _, c, _ in results)} glyphs extended")
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
