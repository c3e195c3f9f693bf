#!/usr/bin/env bash
# The cost of cellfit-sheet's picture of a font, and of its comparison of two, as
# instructions counted by callgrind, against the work a picture of RGB rows could not avoid:
# zlib's own deflate, at PNG's level 6, of the picture's rows as unfiltered RGB bytes, read
# back from the PNG, counted in the process that deflates them (bench/deflate-rows.c, built
# here with the zlib cellfit-sheet links), the same on every release. The picture is
# indexed, so it costs at most half of that; fails where it costs more.
# Usage: bench/sheet-cost.sh [cellfit-sheet binary] [cellfit-psf binary] [gzipped PSF2 font]
#   (default: build/default's, a Terminus font from Debian's console-setup-linux)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cellfit_sheet=$(realpath "${1:-$root/build/default/cellfit-sheet}")
cellfit_psf=$(realpath "${2:-$root/build/default/cellfit-psf}")
font=${3:-/usr/share/consolefonts/Uni3-TerminusBold32x16.psf.gz}
bench=sheet-cost
# shellcheck source=bench/bench.bash
source "$root/bench/bench.bash"
[ -f "$font" ] || missing "$font (Debian's console-setup-linux has it)"
command -v valgrind >/dev/null || missing "valgrind, which counts the instructions"
command -v python3 >/dev/null || missing "python3, which reads the picture's rows back"
command -v xz >/dev/null || missing "xz (xz-utils)"
command -v readelf >/dev/null || missing "readelf (binutils)"
command -v cc >/dev/null || missing "a C compiler, which builds the deflate of the rows"
font=$(realpath "$font")
only_libraries "$cellfit_sheet" libc.so.6 libz.so.1 libpng16.so.16 || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cc -O2 -o deflate-rows "$root/bench/deflate-rows.c" -lz 2>/dev/null ||
    missing "zlib's header (zlib1g-dev), which the deflate of the rows is built with"


# cost NAME LIMIT PICTURE COMMAND...: COMMAND draws PICTURE; its cost against zlib's
# deflate of the rows, which must be at most LIMIT
cost() {
    local name=$1 limit=$2 picture=$3
    shift 3
    local drawing floor ratio
    drawing=$(instructions "$@")
    [ -s "$picture" ] || { echo "sheet-cost: $name drew no picture" >&2; return 1; }
    python3 "$root/tests/png_pixels.py" "$picture" --rows >rows.raw
    floor=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
        --toggle-collect=deflate_rows ./deflate-rows <rows.raw 2>&1 >/dev/null |
        sed -n 's/.*I *refs: *//p' | tr -d ,)
    ratio=$(awk -v a="$drawing" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')
    echo "sheet-cost: $name: cellfit-sheet $drawing instructions;" \
        "zlib's deflate of its $(stat -c %s rows.raw) bytes of RGB rows $floor: ratio $ratio (limit $limit)"
    awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' ||
        { echo "sheet-cost: over the limit" >&2; return 1; }
}

"$cellfit_psf" -q "$font" cut.psf 28 </dev/null
name=$(basename "$font")
cost "$name" 0.5 sheet.png "$cellfit_sheet" "$font" sheet.png
cost "$name against itself cut to 28 lines" 0.5 compared.png \
    "$cellfit_sheet" --compare "$font" cut.psf compared.png
# the largest cells drawn, 64 x 256, in 256 glyphs of a diagonal each, xz-packed: a small
# file for a large picture, whose every scan line differs from the one before, so that the
# Up filter leaves no row of zeros after each scan line's first
python3 -c '
import struct, sys
glyphs, width, height = 256, 64, 256
glyph = b"".join((1 << (63 - line % 64)).to_bytes(8, "big") for line in range(height))
sys.stdout.buffer.write(struct.pack("<8I", 0x864AB572, 0, 32, 0, glyphs, len(glyph), height, width) +
                        glyph * glyphs)' | xz -c >large.psf.xz
cost "256 glyphs of 64x256" 0.5 sheet.png "$cellfit_sheet" large.psf.xz sheet.png
