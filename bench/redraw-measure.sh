#!/usr/bin/env bash
# How close cellfit-psf --redraw comes to a family's own hand-drawn sizes, beside the best that
# --scale and the height change give, in the same run: every pair of sizes of each family
# installed, the smaller made to the larger's cell. Prints each pair and the means by class;
# a measurement, not a test, so it holds nothing to a limit.
# Usage: bench/redraw-measure.sh [redraw-measure binary] [font directory]
#   (default: build/default/redraw-measure, /usr/share/consolefonts)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
measure=$(realpath "${1:-$root/build/default/redraw-measure}")
fonts=$(realpath "${2:-/usr/share/consolefonts}")
# Each family from its smallest size up. VGA28x16 and VGA32x16 are left out: they are VGA14
# and VGA16 drawn as blocks, not by hand.
families=(
    "Lat15-Terminus12x6 Lat15-Terminus14 Lat15-Terminus16 Lat15-Terminus20x10 Lat15-Terminus22x11 Lat15-Terminus24x12 Lat15-Terminus28x14 Lat15-Terminus32x16"
    "Lat15-TerminusBold14 Lat15-TerminusBold16 Lat15-TerminusBold20x10 Lat15-TerminusBold22x11 Lat15-TerminusBold24x12 Lat15-TerminusBold28x14 Lat15-TerminusBold32x16"
    "Lat15-Fixed13 Lat15-Fixed14 Lat15-Fixed15 Lat15-Fixed16 Lat15-Fixed18"
    "Lat15-VGA8 Lat15-VGA14 Lat15-VGA16"
    "lat9w-08 lat9w-10 lat9w-12 lat9w-14 lat9w-16"
    "iso01.f08 iso01.f14 iso01.f16"
    "LatArCyrHeb-08 LatArCyrHeb-14 LatArCyrHeb-16 LatArCyrHeb-19"
    "lat4u-08 lat4u-10 lat4u-12 lat4u-14 lat4u-16 lat4u-19"
    "Goha-12 Goha-14 Goha-16"
)
pairs=()
for family in "${families[@]}"; do
    read -r -a sizes <<<"$family"
    present=()
    for size in "${sizes[@]}"; do
        [ -f "$fonts/$size.psf.gz" ] && present+=("$fonts/$size.psf.gz")
    done
    for ((i = 0; i < ${#present[@]}; ++i)); do
        for ((j = i + 1; j < ${#present[@]}; ++j)); do
            pairs+=("${present[i]}" "${present[j]}")
        done
    done
done
[ "${#pairs[@]}" -gt 0 ] || { echo "redraw-measure: no families in $fonts" >&2; exit 1; }
"$measure" "${pairs[@]}"
