#!/usr/bin/env bash
# The cost of one conversion, as instructions counted by callgrind, against /bin/true:
# cellfit is started once per font, so its start-up is its cost.
# Usage: bench/startup.sh [cellfit binary [limit]]   (default: build/default/cellfit, 1.20)
# The ratio is of the environment it runs in: both pay the dynamic loader's cost of it, so a
# smaller one gives a higher ratio (1.197 with none at all, on the machine it was measured).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cellfit=$(realpath "${1:-$root/build/default/cellfit}")
limit=${2:-1.20}

bench=startup
# shellcheck source=bench/bench.bash
source "$root/bench/bench.bash"
command -v valgrind >/dev/null || missing "valgrind, which counts the instructions"
command -v readelf >/dev/null || missing "readelf (binutils)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"


baseline=$(instructions /bin/true)
conversion=$(instructions "$cellfit" "$root/samples/frame-8x16.font" out.font 14)
[ -s out.font ] || { echo "startup: the conversion wrote no font" >&2; exit 1; }

needed=$(readelf -d "$cellfit" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
ratio=$(awk -v a="$conversion" -v b="$baseline" 'BEGIN { printf "%.3f", a / b }')
echo "startup: /bin/true $baseline instructions, one conversion $conversion: ratio $ratio (limit $limit)"
echo "startup: shared libraries needed: $needed"
[ "$needed" = "libc.so.6 " ] || { echo "startup: cellfit must need the C library alone" >&2; exit 1; }
# The limit was measured on amd64; elsewhere the figure is told, not judged.
if [ "$(uname -m)" != x86_64 ]; then
    echo "startup: the limit holds on x86_64 only, where it was measured; $(uname -m) is not judged"
    exit 0
fi
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' ||
    { echo "startup: over the limit" >&2; exit 1; }
