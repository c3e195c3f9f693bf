#!/usr/bin/env bash
# The cost of cellfit-sheet --sample as its text grows: a font whose Unicode table fills
# the 4 MiB a font may take, every character of the sample found only in its last entry,
# drawn with a sample of 4,096 characters and with one of a single character, as
# instructions counted by callgrind. The font's table is walked once, whatever the sample's
# length, and the long sample costs what drawing its cells costs beyond that (about 13,000
# instructions a cell of 8x16, a third of the walk for 4,096): fails where it costs more
# than twice the short one. Walking the table for each character cost 4,096 walks.
# Usage: bench/sample-cost.sh [cellfit-sheet binary] [characters]
#   (default: build/default's, 4096)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cellfit_sheet=$(realpath "${1:-$root/build/default/cellfit-sheet}")
bench=sample-cost
characters=${2:-4096}
limit=2
# shellcheck source=bench/bench.bash
source "$root/bench/bench.bash"
command -v valgrind >/dev/null || missing "valgrind, which counts the instructions"
command -v gzip >/dev/null || missing gzip
command -v python3 >/dev/null || missing "python3, which makes the font"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 256 glyphs of 8x16; the first 255 entries hold U+4E00 over and over, to 4 MiB in all,
# and the last gives its glyph to A
python3 -c '
import struct, sys
glyphs, height = 256, 16
header = struct.pack("<8I", 0x864AB572, 0, 32, 1, glyphs, height, height, 8)
body = bytes(glyphs * height)
room = 4 * 1024 * 1024 - len(header) - len(body) - 2 - 255
each = room // 255 // 3
table = (chr(0x4E00).encode() * each + b"\xff") * 255 + b"A\xff"
sys.stdout.buffer.write(header + body + table)' | gzip -9 >wide-table.psf.gz

long=$(printf 'A%.0s' $(seq "$characters"))
one=$(COLUMNS=80 instructions "$cellfit_sheet" -t --sample A wide-table.psf.gz)
many=$(COLUMNS=80 instructions "$cellfit_sheet" -t --sample "$long" wide-table.psf.gz)
ratio=$(awk -v a="$many" -v b="$one" 'BEGIN { printf "%.3f", a / b }')
echo "sample-cost: a table of 4 MiB ($(stat -c %s wide-table.psf.gz) bytes gzipped):" \
    "$characters characters $many instructions; 1 character $one: ratio $ratio (limit $limit)"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' ||
    { echo "sample-cost: over the limit" >&2; exit 1; }
