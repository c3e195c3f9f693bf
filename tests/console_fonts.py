#!/usr/bin/env python3
"""Converts every 256- and 512-glyph PSF font in a directory to 8, 14, 16 and 32 scan lines
and back, with cellfit-psf, and checks each result against the input:

  console_fonts.py CELLFIT_PSF FONT_DIRECTORY WORK_DIRECTORY

- kbd's psfgettable reads the result and gives the same Unicode table as for the input;
- the result is the input with each glyph padded or cropped (psffont.py's oracle), the
  header's height and glyph size changed and all else byte for byte;
- converted back to the input's height (where that is 4 to 32: Debian 13's console-setup
  has fonts of up to 118 lines), it gives the input's glyphs wherever nothing was
  cropped, and blank lines where something was; after a growth, every glyph but the blocks
  of two parts (a half block, say), which were drawn anew for the taller cell;
- cut to 8 and 14 lines where it loses least (--align least-loss), it is what the oracle
  makes of it, trying every cut, and its written line gives the oracle's loss figure.
Prints how many fonts were checked; exits 1 on the first font that fails.
"""
import concurrent.futures
import gzip
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import psffont  # noqa: E402

HEIGHTS = (8, 14, 16, 32)


def fonts(directory):
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] == b"\x1f\x8b":
            data = gzip.decompress(data)
        if data[:2] != b"\x36\x04" and data[:4] != b"\x72\xb5\x4a\x86":
            continue
        if psffont.read_psf(data)[1] in (256, 512):
            yield path, data


def table(path):
    """psfgettable's verdict on a plain PSF file: its status and the table, comments left out."""
    run = subprocess.run(["psfgettable", path], capture_output=True)
    lines = [line for line in run.stdout.split(b"\n") if not line.startswith(b"#")]
    return run.returncode, lines


LEAST_LOSS_HEIGHTS = (8, 14)


def convert(cellfit_psf, infile, outfile, height, options=()):
    run = subprocess.run([cellfit_psf, *options, infile, outfile, str(height)],
                         stdin=subprocess.DEVNULL, capture_output=True)
    if run.returncode != 0 or run.stdout:
        raise AssertionError(f"{infile} to {height}: status {run.returncode}: {run.stderr!r}")
    return run.stderr.decode()


def check(cellfit_psf, work, index, path, data):
    here = os.path.join(work, str(index))
    os.makedirs(here)
    plain = os.path.join(here, "in.psf")
    with open(plain, "wb") as f:
        f.write(data)
    expected_table = table(plain)
    height = psffont.read_psf(data)[3]
    conversions = 0
    for new in HEIGHTS:
        conversions += 1
        out = os.path.join(here, f"at{new}.psf")
        convert(cellfit_psf, path, out, new)  # the packed font itself, as a user has it
        with open(out, "rb") as f:
            result = f.read()
        if result != psffont.resize(data, new):
            raise AssertionError(f"{path} at {new}: not the input's glyphs padded or cropped")
        if table(out) != expected_table:
            raise AssertionError(f"{path} at {new}: psfgettable gives another table")
        if not 4 <= height <= 32:
            continue  # no height cellfit-psf is asked for: such a font is not made again
        conversions += 1
        back = os.path.join(here, f"back{new}.psf")
        convert(cellfit_psf, out, back, height)
        with open(back, "rb") as f:
            restored = f.read()
        expected = psffont.resize(psffont.resize(data, new), height)
        if restored != expected:
            raise AssertionError(f"{path} at {new} and back: glyphs not restored")
        if new > height:
            kinds = psffont.drawings(data)
            redrawn = [g for g, (a, b) in enumerate(zip(psffont.cells(restored), psffont.cells(data)))
                       if a != b and not (kinds[g] and kinds[g][0] == "parts")]
            if redrawn or restored[:psffont.read_psf(data)[0]] != data[:psffont.read_psf(data)[0]]:
                raise AssertionError(f"{path} at {new} and back: glyphs {redrawn} not restored")
    for new in LEAST_LOSS_HEIGHTS:
        conversions += 1
        out = os.path.join(here, f"least{new}.psf")
        said = convert(cellfit_psf, path, out, new, ("--align", "least-loss"))
        with open(out, "rb") as f:
            result = f.read()
        if result != psffont.resize(data, new, "least-loss"):
            raise AssertionError(f"{path} at {new}, least-loss: not the oracle's cut")
        lost = psffont.loss(data, new, "least-loss")
        if not said.endswith(f"x{new}{lost}\n"):
            raise AssertionError(f"{path} at {new}, least-loss: said {said!r}, not {lost!r}")
    return data[:2] == b"\x36\x04", conversions


def main(cellfit_psf, directory, work):
    found = list(fonts(directory))
    # processes, not threads: the oracle is Python, and threads would take turns
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        jobs = [pool.submit(check, cellfit_psf, work, i, path, data)
                for i, (path, data) in enumerate(found)]
        results = [job.result() for job in jobs]
    psf1 = sum(kind for kind, _ in results)
    print(f"console fonts: checked {len(found)} fonts ({psf1} PSF1, {len(found) - psf1} PSF2), "
          f"{sum(count for _, count in results)} conversions")
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
