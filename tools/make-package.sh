#!/usr/bin/env bash
# Builds the Debian source and binary packages as a Debian developer would: an orig
# tarball made by git archive of the release tag (v1.10; the last commit where there is no
# such tag), packaging/debian as its debian/, and dpkg-buildpackage, which needs no root.
# Usage: tools/make-package.sh [output directory]   (default: build/package)
#   DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES are passed on (nocheck builds without tests).
# Prints the path of the .changes file, beside the packages in the output directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$(realpath -m "${1:-$root/build/package}")
version=$(sed -n 's/^project(cellfit VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
debian_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
[ "${debian_version%-*}" = "$version" ] ||
    { echo "make-package: packaging/debian/changelog is at $debian_version, the project at $version" >&2; exit 1; }

release=v$version
git rev-parse -q --verify "refs/tags/$release" >/dev/null || release=HEAD
rm -rf "$out"
mkdir -p "$out"
# The tarball's time stamps are the commit's; gzip -n adds none of its own.
git archive --format=tar --prefix="cellfit-$version/" "$release" | gzip -9n >"$out/cellfit_$version.orig.tar.gz"
tar -xzf "$out/cellfit_$version.orig.tar.gz" -C "$out"
cp -a "$out/cellfit-$version/packaging/debian" "$out/cellfit-$version/debian"
# The package is built with Debian's own flags (dpkg-buildflags: hardening and debug symbols);
# debhelper takes a flag already set in the environment over them, so that a build's own
# (CI's CXXFLAGS=-Werror, say) would leave the package unhardened: they are not passed on.
(cd "$out/cellfit-$version" && umask 022 &&
    env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS dpkg-buildpackage --no-sign -sa >&2)
ls "$out"/cellfit_"$debian_version"_*.changes
