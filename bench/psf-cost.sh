#!/usr/bin/env bash
# The cost of one cellfit-psf conversion of a gzipped PSF2 font into a gzipped result, as
# instructions counted by callgrind, against the work the job cannot avoid: one gzip -dc
# of the input and one gzip -9n of the result, run as two commands. Fails above that sum.
# Usage: bench/psf-cost.sh [cellfit-psf binary] [gzipped PSF2 font]
#   (default: build/default/cellfit-psf, a Terminus font from Debian's console-setup-linux)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cellfit_psf=$(realpath "${1:-$root/build/default/cellfit-psf}")
font=${2:-/usr/share/consolefonts/Uni3-TerminusBold32x16.psf.gz}
bench=psf-cost
# shellcheck source=bench/bench.bash
source "$root/bench/bench.bash"
[ -f "$font" ] || missing "$font (Debian's console-setup-linux has it)"
command -v valgrind >/dev/null || missing "valgrind, which counts the instructions"
command -v gzip >/dev/null || missing gzip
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
awk -v r="$ratio" 'BEGIN { exit !(r <= 1) }' || { echo "psf-cost: over the limit" >&2; exit 1; }
