#!/usr/bin/env bash
# Draws the README's screenshots of the Linux console: Terminus as installed and cut to 14
# lines, showing a line of text with descenders, from a run of the console test (which
# boots Debian's kernel under QEMU and downloads it first, into the cache).
# Usage: tools/make-console-pictures.sh [build directory]   (default: build/default)
#   or:  cmake --build build/default --target console-pictures
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/default}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Asked for, so the kernels are downloaded if they are not in the cache.
CELLFIT_CONSOLE_DOWNLOAD=1 python3 "$root/tests/console/console_test.py" "${CELLFIT_CONSOLE_CACHE:-$build/console-cache}" \
    "$work/run" "$build/cellfit" "$build/cellfit-psf" "$root/samples/frame-8x16.font" "$root/docs/pictures"
echo "console pictures written to $root/docs/pictures"
