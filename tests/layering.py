#!/usr/bin/env python3
"""Which folder may include which: every #include "FOLDER/name.h" in the source folders is
held to the table below, so that cellfit needs the C library alone and the format code
stays apart from the commands.

  layering.py SOURCE_DIR

Prints each include that breaks the table, and each arrow where docs/hacking.md's picture
of it differs; exits 1 if there is one.
"""
import os
import re
import sys

# A folder may include its own headers and those named here: a folder, or one header of one.
ALLOWED = {
    "font": [],
    "file": [],
    "utf8": [],
    "quote": ["utf8"],
    "overwrite": ["file", "quote"],
    "app": ["font", "file", "overwrite", "psf", "quote", "gzip/gzip_check.h"],
    "psf": ["font", "utf8"],
    "x11": ["psf", "utf8"],
    "elf": [],
    "gzip": ["elf"],
    "unpack": ["elf", "gzip/gzip_header.h"],
    "sheet": ["font", "psf", "utf8"],
    "png": ["sheet", "file"],
    "companion": ["font", "file", "overwrite", "psf", "quote", "unpack", "x11"],
    "cellfit-psf": ["companion", "file", "font", "psf", "unpack/unpack.h"],
    "cellfit-sheet": ["companion", "file", "font", "psf", "quote", "sheet", "png"],
    "tools": ["font", "psf", "companion"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def allowed(folder, header):
    return header.split("/")[0] == folder or header in ALLOWED[folder] or \
        header.split("/")[0] in ALLOWED[folder]


# A line of the picture: "folder ──► a, b, c", or "a, b, c: nothing".
ARROW = re.compile(r"^(\S+) ─*► (.+)$")
NOTHING = re.compile(r"^([\w, -]+): nothing$")


def picture(source):
    """The table as docs/hacking.md draws it, in the first code block after its section's title."""
    with open(os.path.join(source, "docs", "hacking.md")) as f:
        text = f.read()
    block = text.split("## The folders, and what each may use", 1)[1].split("```\n")[1]
    drawn = {}
    for line in block.splitlines():
        arrow, nothing = ARROW.match(line), NOTHING.match(line)
        if arrow:
            drawn[arrow.group(1)] = sorted(arrow.group(2).split(", "))
        elif nothing:
            drawn.update({folder: [] for folder in nothing.group(1).split(", ")})
        else:
            raise SystemExit(f"docs/hacking.md: a line of the picture that is no arrow: {line}")
    return drawn


def main(source):
    # the rule this table exists for: zlib's API never reaches cellfit
    assert not allowed("app", "unpack/unpack.h") and not allowed("app", "companion/report.h")
    # the loader of libraries opened on demand is below both of its users, and needs neither
    assert allowed("gzip", "elf/loaded_library.h") and allowed("unpack", "elf/loaded_library.h")
    assert not allowed("elf", "gzip/gzip_check.h") and not allowed("elf", "unpack/unpack.h")
    broken = []
    for folder in ALLOWED:
        for name in sorted(os.listdir(os.path.join(source, folder))):
            if not name.endswith((".cpp", ".h")) or name.endswith("_test.cpp"):
                continue
            with open(os.path.join(source, folder, name)) as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if match and not allowed(folder, match.group(1)):
                        broken.append(f"{folder}/{name}:{number}: includes {match.group(1)}")
    drawn = picture(source)
    for folder in sorted(set(ALLOWED) | set(drawn)):
        if sorted(ALLOWED.get(folder, ["(none)"])) != drawn.get(folder, ["(none)"]):
            broken.append(f"docs/hacking.md draws {folder} ──► {', '.join(drawn.get(folder, ['(none)']))}; "
                          f"the table has {', '.join(sorted(ALLOWED.get(folder, ['(none)'])))}")
    print("\n".join(broken) if broken else
          f"layering: {len(ALLOWED)} folders, every include allowed, the picture the table's")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
