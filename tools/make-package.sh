#!/usr/bin/env bash
# Builds the Debian package from a git checkout, as a Debian build would: with the flags
# that dpkg-buildflags gives for full hardening, and SOURCE_DATE_EPOCH from the last
# commit, so that the same commit always gives the same bytes.
# Usage: tools/make-package.sh [output directory]   (default: build/package)
# Prints the path of the .deb, which goes into the output directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$(realpath -m "${1:-$root/build/package}")
# Inside the source tree, whose path the compiler writes as ".": so the build's path
# reaches no build ID.
build=$root/build/package-tree

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) ||
        { echo "make-package: not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Run from the source root: its path in debug information becomes "." (fixfilepath).
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)

# The umask would otherwise reach the modes of the files installed for packing.
umask 022
cmake -S . -B "$build" --fresh -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
cmake --build "$build" -j "$(nproc)" >&2
rm -f "$out"/*.deb
(cd "$build" && cpack -G DEB -B "$out" >&2)
rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb
