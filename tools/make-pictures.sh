#!/usr/bin/env bash
# Draws the README's pictures: the sample font as shipped and at 14 and 20 scan lines, a
# console font from Debian's console-setup-linux as installed and cut to 14 scan lines
# three ways, and Terminus 16 and 32x16 redrawn for dense screens beside them doubled (the font itself is read where the package put it, never copied into the
# repository).
# Usage: tools/make-pictures.sh [build directory]   (default: build/default)
#   or:  cmake --build build/default --target pictures
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/default}")
out=$root/docs/pictures
console_font=/usr/share/consolefonts/Lat15-Terminus16.psf.gz
large_font=/usr/share/consolefonts/Lat15-Terminus32x16.psf.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/cellfit-sheet" "$root/samples/frame-8x16.font" "$out/frame-8x16.png"
for height in 14 20; do
    "$build/cellfit" "$root/samples/frame-8x16.font" "$work/frame-8x$height.font" "$height" \
        2>/dev/null </dev/null
    "$build/cellfit-sheet" "$work/frame-8x$height.font" "$out/frame-8x$height.png"
done

# Terminus as installed, and cut to 14 lines three ways, each drawn over the original: the
# pixels lost in red. The loss figures are printed for the README.
if [ -f "$console_font" ]; then
    "$build/cellfit-sheet" "$console_font" "$out/terminus-8x16.png"
    for align in top center least-loss; do
        "$build/cellfit-psf" -f -a "$align" "$console_font" "$work/terminus-14-$align.psf" 14 </dev/null
        "$build/cellfit-sheet" -a "$align" --compare "$console_font" "$work/terminus-14-$align.psf" \
            "$out/terminus-14-$align.png"
    done
    # for a 2560x1440 screen and a 3840x2160 one: redrawn, and doubled as blocks
    "$build/cellfit-sheet" --redraw 12x24 "$console_font" "$out/terminus-redrawn-12x24.png"
    "$build/cellfit-sheet" --scale 2 "$console_font" "$out/terminus-scaled-16x32.png"
    "$build/cellfit-sheet" --redraw 24x48 "$large_font" "$out/terminus-redrawn-24x48.png"
    "$build/cellfit-sheet" --scale 2 "$large_font" "$out/terminus-scaled-32x64.png"
else
    echo "no $console_font here (console-setup-linux): its pictures are left as they are" >&2
fi
echo "pictures written to $out"
