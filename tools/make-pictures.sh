#!/usr/bin/env bash
# Draws the README's pictures: the sample font as shipped, and at 14 and 20 scan lines.
# Usage: tools/make-pictures.sh [build directory]   (default: build/default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/default}")
out=$root/docs/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/cellfit-sheet" "$root/samples/frame-8x16.font" "$out/frame-8x16.png"
for height in 14 20; do
    "$build/cellfit" "$root/samples/frame-8x16.font" "$work/frame-8x$height.font" "$height" \
        2>/dev/null </dev/null
    "$build/cellfit-sheet" "$work/frame-8x$height.font" "$out/frame-8x$height.png"
done
echo "pictures written to $out"
