#!/usr/bin/env bash
# The cost of one cellfit-psf conversion of a gzipped PSF2 font into a gzipped result, as
# instructions counted by callgrind, against the work the job cannot avoid: one gzip -dc
# of the input and one gzip -9n of the result, run as two commands. Fails above that sum.
# Then a batch that scales every installed console font by 2 and by 3 (where the result is
# within 64x128) into gzipped results is held, in processor time, to the same floor over the
# same bytes: gzip -dc of each input and gzip -9n of each result unpacked. A --redraw of the
# Terminus font to twice its cell is held to 3 times the instructions of its --scale 2, and a
# batch that redraws every installed font at 1.5 and 2 times its cell to the same floor as
# the scaled batch.
# Usage: bench/psf-cost.sh [cellfit-psf binary] [gzipped PSF2 font] [font directory]
#   (default: build/default/cellfit-psf, a Terminus font from Debian's console-setup-linux,
#   /usr/share/consolefonts)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cellfit_psf=$(realpath "${1:-$root/build/default/cellfit-psf}")
font=${2:-/usr/share/consolefonts/Uni3-TerminusBold32x16.psf.gz}
fonts=$(realpath "${3:-/usr/share/consolefonts}")
bench=psf-cost
# shellcheck source=bench/bench.bash
source "$root/bench/bench.bash"
[ -f "$font" ] || missing "$font (Debian's console-setup-linux has it)"
command -v valgrind >/dev/null || missing "valgrind, which counts the instructions"
command -v gzip >/dev/null || missing gzip
command -v readelf >/dev/null || missing "readelf (binutils)"
font=$(realpath "$font")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"


"$cellfit_psf" "$font" plain.psf 14 2>/dev/null </dev/null
conversion=$(instructions "$cellfit_psf" "$font" out.psf.gz 14)
[ -s out.psf.gz ] || { echo "psf-cost: the conversion wrote no font" >&2; exit 1; }
unpack=$(instructions gzip -dc "$font")
pack=$(instructions gzip -9n -c plain.psf)
floor=$((unpack + pack))
ratio=$(awk -v a="$conversion" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')
echo "psf-cost: $(basename "$font") to 14 lines, gzipped: cellfit-psf $conversion instructions;" \
    "gzip -dc $unpack + gzip -9n $pack = $floor: ratio $ratio (limit 1)"
only_libraries "$cellfit_psf" libc.so.6 libz.so.1 || exit 1
awk -v r="$ratio" 'BEGIN { exit !(r <= 1) }' || { echo "psf-cost: over the limit" >&2; exit 1; }

# --redraw beside --scale: the same font, the same cell, into the same plain file
read -r width height < <("$cellfit_psf" -i "$font" 2>&1 </dev/null |
    sed -n '1s/.* glyphs of \([0-9]*\)x\([0-9]*\),.*/\1 \2/p')
scaled=$(instructions "$cellfit_psf" -f --scale 2 "$font" scaled.psf $((height * 2)))
redrawn=$(instructions "$cellfit_psf" -f --redraw "$font" redrawn.psf $((width * 2))x$((height * 2)))
ratio=$(awk -v a="$redrawn" -v b="$scaled" 'BEGIN { printf "%.3f", a / b }')
echo "psf-cost: $(basename "$font") redrawn to $((width * 2))x$((height * 2)): $redrawn instructions;" \
    "--scale 2 $scaled: ratio $ratio (limit 3)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 3) }' || { echo "psf-cost: the redraw is over the limit" >&2; exit 1; }

# The scaled batch. The fonts and their scaled heights first, and what each result is
# unpacked, made before anything is timed.
mkdir batch
jobs=()
redraws=()
for path in "$fonts"/*.psf*; do
    name=$(basename "$path")
    # the glyph count, width and height, as -i reports them
    size=$("$cellfit_psf" -i "$path" 2>&1 </dev/null | sed -n '1s/.* glyphs of \([0-9]*x[0-9]*\),.*/\1/p')
    [ -n "$size" ] || continue
    for scale in 2 3; do
        width=$((${size%x*} * scale)) height=$((${size#*x} * scale))
        [ "$width" -le 64 ] && [ "$height" -le 128 ] || continue
        jobs+=("$path|$scale|$height|batch/$name-$scale")
        "$cellfit_psf" -qf --scale "$scale" "$path" "batch/$name-$scale.psf" "$height" </dev/null
    done
    for tenths in 15 20; do
        width=$((${size%x*} * tenths / 10)) height=$((${size#*x} * tenths / 10))
        [ "$width" -le 64 ] && [ "$height" -le 128 ] || continue
        redraws+=("$path|${width}x$height|batch/$name-r$tenths")
        "$cellfit_psf" -qf --redraw "$path" "batch/$name-r$tenths.psf" "${width}x$height" </dev/null
    done
done
[ "${#jobs[@]}" -ge 100 ] || { echo "psf-cost: only ${#jobs[@]} fonts to scale in $fonts" >&2; exit 1; }
scale_batch() {
    local job path scale height out
    for job in "${jobs[@]}"; do
        IFS='|' read -r path scale height out <<<"$job"
        "$cellfit_psf" -qf --scale "$scale" "$path" "$out.psf.gz" "$height" </dev/null
    done
}
redraw_batch() {
    local job path cell out
    for job in "${redraws[@]}"; do
        IFS='|' read -r path cell out <<<"$job"
        "$cellfit_psf" -qf --redraw "$path" "$out.psf.gz" "$cell" </dev/null
    done
}
floor_batch() {
    local job path out
    for job in "$@"; do
        path=${job%%|*} out=${job##*|}
        gzip -dc "$path" >/dev/null
        gzip -9n -c "$out.psf" >"$out.floor.gz"
    done
}
# processor time, user and system, of a batch's processes, in hundredths of a second
cpu() {
    local TIMEFORMAT=%3U+%3S
    { time "$@"; } 2>&1 | awk -F+ '{ printf "%d", ($1 + $2) * 100 }'
}
scaled=$(cpu scale_batch)
floor=$(cpu floor_batch "${jobs[@]}")
# the same bytes: each result, unpacked, is what gzip packed
same_bytes() {
    local job out
    for job in "$@"; do
        out=${job##*|}
        gzip -dc "$out.psf.gz" | cmp -s - "$out.psf" || { echo "psf-cost: $out differs" >&2; exit 1; }
    done
}
same_bytes "${jobs[@]}"
ratio=$(awk -v a="$scaled" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')
echo "psf-cost: ${#jobs[@]} installed fonts scaled by 2 and by 3, gzipped: cellfit-psf $scaled cs;" \
    "gzip -dc + gzip -9n of the same bytes $floor cs: ratio $ratio (limit 1)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1) }' || { echo "psf-cost: the scaled batch is over the limit" >&2; exit 1; }

redrawn=$(cpu redraw_batch)
floor=$(cpu floor_batch "${redraws[@]}")
same_bytes "${redraws[@]}"
ratio=$(awk -v a="$redrawn" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')
echo "psf-cost: ${#redraws[@]} installed fonts redrawn at 1.5 and 2 times their cells, gzipped:" \
    "cellfit-psf $redrawn cs; gzip -dc + gzip -9n of the same bytes $floor cs: ratio $ratio (limit 1)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1) }' || { echo "psf-cost: the redrawn batch is over the limit" >&2; exit 1; }
