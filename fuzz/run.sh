#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from its committed seeds; fails on a crash, a
# sanitizer report or a broken invariant. Prints one line a target: runs and seconds.
# Usage: fuzz/run.sh [seconds per target] [build directory]   (default: 60, build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$(realpath "${2:-$root/build/fuzz}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's console fonts, where they are installed and small enough, seed the targets that
# read PSF fonts too; they are read from the system, not kept with the seeds.
mkdir -p "$work/debian"
for font in /usr/share/consolefonts/*.psf*.gz; do
    [ -e "$font" ] || continue
    gzip -dc "$font" >"$work/debian/${font##*/}" 2>/dev/null || continue
    [ "$(stat -c %s "$work/debian/${font##*/}")" -le 10000 ] || rm "$work/debian/${font##*/}"
done

status=0
for target in "$build"/fuzz/*_fuzz; do
    name=$(basename "$target" _fuzz)
    # New inputs go into a scratch corpus, so the committed seeds stay as they are.
    mkdir -p "$work/$name" "$work/artifacts-$name"
    seeds=("$root/fuzz/corpus/$name")
    case $name in psf_read | line_drawing) seeds+=("$work/debian") ;; esac
    if "$target" -max_total_time="$seconds" -max_len=10000 -timeout=30 \
        -artifact_prefix="$work/artifacts-$name/" "$work/$name" "${seeds[@]}" \
        >"$work/$name.log" 2>&1; then
        sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/fuzz: '"$name"': \1 runs in \2 s, clean/p' \
            "$work/$name.log"
    else
        echo "fuzz: $name FAILED; the end of its log:"
        tail -n 40 "$work/$name.log"
        for artifact in "$work/artifacts-$name"/*; do
            [ -e "$artifact" ] && echo "input: $(od -An -v -tx1 "$artifact" | head -c 2000)"
        done
        status=1
    fi
done
exit $status
