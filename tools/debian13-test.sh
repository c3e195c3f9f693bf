#!/usr/bin/env bash
# Builds and tests Cellfit on Debian 13 (trixie) as CI does on Debian 12: in a trixie root
# that mmdebstrap makes from the Debian archive this machine uses, with the suite's
# packages installed there. It runs every ctest test of the strict preset (g++ 14,
# warnings as errors), builds everything with clang 19 and warnings as errors, builds the
# Debian package with trixie's debhelper, checks it with trixie's lintian --pedantic and
# runs its autopkgtest. It ends with one line, "debian13: ...".
# Usage: tools/debian13-test.sh   (as root; needs mmdebstrap, which .ci/run installs)
# The root and the packages it was made of are kept in build/debian13-cache (or
# $CELLFIT_DEBIAN13_CACHE): a root made for the same packages is used again, any other is
# made anew. The console test's kernels (trixie's) are kept there too.
set -euo pipefail
suite=trixie

# Tests that need what a root entered by chroot cannot give, each with its reason:
# "NAME: reason" (none so far).
unavailable=()
# Tests whose measure is Debian 12's own: they run, and what they measure is printed, but
# it does not fail the pass. "NAME: reason" (none so far: sheet_cost's floor is zlib's
# own deflate, counted in-process, the same on both releases).
measured=()

# Inside the root: the checkout is /cellfit, a copy of the one outside.
if [ "${1:-}" = --inside ]; then
    cd /cellfit
    export CELLFIT_REQUIRE_ALL=1 CELLFIT_CONSOLE_DOWNLOAD=1 CELLFIT_CONSOLE_CACHE=/var/cache/cellfit-console
    tests_of() {
        sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\1 \2/p' "$1" |
            tail -n 1 | { read -r failed total && echo "$((total - failed)) passed, $failed failed"; }
    }
    echo "debian13: Debian $(cat /etc/debian_version), $(g++ --version | head -n 1), $(clang++-19 --version | head -n 1)"
    echo "debian13: kbd $(dpkg-query -W -f='${Version}' kbd), console-setup $(dpkg-query -W -f='${Version}' console-setup), debhelper $(dpkg-query -W -f='${Version}' debhelper), lintian $(dpkg-query -W -f='${Version}' lintian)"
    excluded=()
    for entry in "${unavailable[@]}"; do
        echo "debian13: skipped: ${entry%%:*}: ${entry#*: }"
        excluded+=("${entry%%:*}")
    done
    for entry in "${measured[@]}"; do
        excluded+=("${entry%%:*}")
    done
    echo
    echo "=== trixie: every test, with g++ 14 and warnings as errors (the strict preset)"
    cmake --preset strict --fresh >/dev/null
    cmake --build --preset strict >/dev/null
    if [ ${#excluded[@]} -gt 0 ]; then
        pattern="^($(IFS='|' && echo "${excluded[*]}"))\$"
        ctest --preset strict -E "$pattern" 2>&1 | tee build/trixie-tests.log
    else
        ctest --preset strict 2>&1 | tee build/trixie-tests.log
    fi
    tests=$(tests_of build/trixie-tests.log)
    grep -h '^power_cut: .* broken, .* stray' build/default/Testing/Temporary/LastTest.log ||
        { echo "debian13: the power-cut test gave no closing line"; exit 1; }
    for entry in "${measured[@]}"; do
        ctest --test-dir build/default -R "^${entry%%:*}\$" -V >build/measured.log 2>&1 || true
        sed -n 's/^[0-9]*: \([a-z-]*: .*\)/debian13: measured, not held: \1/p' build/measured.log
        echo "debian13: measured, not held: ${entry%%:*}: ${entry#*: }"
    done

    echo
    echo "=== trixie: clang 19, warnings as errors, tests included"
    cmake -B build/clang++-19 -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON --fresh >/dev/null
    cmake --build build/clang++-19 -j "$(nproc)" >/dev/null
    echo "clang 19: warning-free"

    echo
    echo "=== trixie: the Debian package, lintian --pedantic, autopkgtest"
    changes=$(tools/make-package.sh build/package 2>build/package.log) ||
        { cat build/package.log; exit 1; }
    lintian --pedantic --fail-on error,warning "$changes"
    autopkgtest "$changes" -- null >build/autopkgtest.log 2>&1 || { cat build/autopkgtest.log; exit 1; }
    tail -n 5 build/autopkgtest.log
    echo "debian13: tests: $tests; clang 19 warning-free; package $(basename "$changes"): lintian --pedantic no error, no warning; autopkgtest passed"
    exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ "$(id -u)" = 0 ] || { echo "debian13-test: needs root, to make the root and enter it" >&2; exit 1; }
command -v mmdebstrap >/dev/null || { echo "debian13-test: needs mmdebstrap" >&2; exit 1; }
cache=$(realpath -m "${CELLFIT_DEBIAN13_CACHE:-$root/build/debian13-cache}")
target=$cache/root
started=$SECONDS

# The Debian archive this machine's own release comes from.
. /etc/os-release
mirror=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME) $(LABEL)' |
    awk -v release="$VERSION_CODENAME" '$2 == release && $3 == "Debian" { print $1; exit }')
[ -n "$mirror" ] || { echo "debian13-test: no Debian archive for $VERSION_CODENAME in apt's sources" >&2; exit 1; }

# What the suite installs on Debian 12 (.ci/run), less what is only for the other
# architectures and Debian 12's other compilers, with trixie's clang.
packages=(build-essential cmake g++ gcc make clang-19 libgtest-dev googletest libpng-dev bats python3 strace
    util-linux valgrind groff-base man-db dpkg-dev binutils coreutils acl file git lintian
    devscripts zlib1g-dev console-setup-linux kbd console-data tmux console-setup bzip2 xz-utils
    initramfs-tools zstd libbz2-dev liblzma-dev libzstd-dev debhelper fakeroot autopkgtest fuse3
    libfuse3-dev pkg-config xfsprogs btrfs-progs e2fsprogs qemu-system-x86 busybox-static passwd
    locales ca-certificates xfonts-terminus xfonts-base xfonts-utils pcf2bdf)
recipe="$suite $mirror ${packages[*]}"
if [ ! -f "$target/.cellfit-recipe" ] || [ "$(cat "$target/.cellfit-recipe")" != "$recipe" ]; then
    echo "debian13-test: making a $suite root from $mirror" >&2
    rm -rf "$target" "$target.new"
    mkdir -p "$cache/debs"
    # Every package it downloads is kept in the cache and given to the next root.
    mmdebstrap --quiet --variant=apt --include="$(IFS=, && echo "${packages[*]}")" \
        --skip=download/empty --skip=cleanup/apt/lists \
        --setup-hook='mkdir -p "$1"/var/cache/apt/archives/' \
        --setup-hook="sync-in '$cache/debs' /var/cache/apt/archives/" \
        --customize-hook="sync-out /var/cache/apt/archives '$cache/debs'" \
        "$suite" "$target.new" "deb $mirror $suite main" >&2
    echo "$recipe" >"$target.new/.cellfit-recipe"
    mv "$target.new" "$target"
fi

# A copy of this checkout: its commits (the package is made from them) and what is
# changed or new in its work tree.
rm -rf "$target/cellfit"
git clone -q --no-local "$root" "$target/cellfit"
git ls-files -z -c -o --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$target/cellfit"
cp -L /etc/resolv.conf "$target/etc/resolv.conf"
mkdir -p "$cache/console" "$target/var/cache/cellfit-console"

# The root is entered in a mount namespace of its own, so that its mounts end with it.
status=0
unshare -m --propagation private sh -ec '
    target=$1
    # the root a mount point, so that mount namespaces made inside it can be private
    mount --bind "$target" "$target"
    mount --rbind /dev "$target/dev"
    mount -t proc proc "$target/proc"
    mount --rbind /sys "$target/sys"
    mount -t tmpfs tmpfs "$target/tmp"
    mount -t tmpfs tmpfs "$target/run"
    mount --bind "$2" "$target/var/cache/cellfit-console"
    exec chroot "$target" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash /cellfit/tools/debian13-test.sh --inside
' sh "$target" "$cache/console" || status=$?
echo "debian13: the $suite pass took $((SECONDS - started)) s"
exit $status
