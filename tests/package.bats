#!/usr/bin/env bats
# The Debian package: lintian's verdict, hardening, what installing it gives, and the same
# bytes from every build of the same commit.

load helpers

# One package for the whole file, built from the committed tree as a Debian build would,
# without its tests, which run here already.
setup_file() {
    export PACKAGE_DIR=$BATS_FILE_TMPDIR/package
    if commands_here dpkg-buildpackage dh && git -C "$SOURCE_DIR" rev-parse 2>/dev/null; then
        DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck "$SOURCE_DIR/tools/make-package.sh" \
            "$PACKAGE_DIR" >"$BATS_FILE_TMPDIR/changes" 2>"$BATS_FILE_TMPDIR/build.log" ||
            { cat "$BATS_FILE_TMPDIR/build.log" >&3; return 1; }
    fi
}

need_package() {
    require "a package build (dpkg-dev, debhelper and a git checkout)" \
        test -s "$BATS_FILE_TMPDIR/changes" || return 1
    CHANGES=$(cat "$BATS_FILE_TMPDIR/changes")
    DEB=$(ls "$PACKAGE_DIR"/cellfit_*.deb)
}

@test "lintian --pedantic finds no error and no warning in the source and binary packages" {
    need_package || return 1
    require lintian command -v lintian || return 1
    lintian --pedantic --fail-on error,warning --display-info "$CHANGES" 2>&1 |
        grep -v 'root privileges' >report || true
    cat report
    lintian --pedantic --fail-on error,warning "$CHANGES" 2>/dev/null
}

@test "the package's control fields and files" {
    need_package || return 1
    dpkg-deb -c "$DEB" | awk '$1 ~ /^-/ { print $1, $2, $6 }' | sort -k3 >contents
    printf '%s\n' \
        "-rwxr-xr-x root/root ./usr/bin/cellfit" \
        "-rwxr-xr-x root/root ./usr/bin/cellfit-psf" \
        "-rwxr-xr-x root/root ./usr/bin/cellfit-sheet" \
        "-rw-r--r-- root/root ./usr/share/bash-completion/completions/cellfit" \
        "-rw-r--r-- root/root ./usr/share/bash-completion/completions/cellfit-psf" \
        "-rw-r--r-- root/root ./usr/share/bash-completion/completions/cellfit-sheet" \
        "-rw-r--r-- root/root ./usr/share/doc/cellfit/changelog.Debian.gz" \
        "-rw-r--r-- root/root ./usr/share/doc/cellfit/changelog.gz" \
        "-rw-r--r-- root/root ./usr/share/doc/cellfit/copyright" \
        "-rw-r--r-- root/root ./usr/share/lintian/overrides/cellfit" \
        "-rw-r--r-- root/root ./usr/share/man/man1/cellfit-psf.1.gz" \
        "-rw-r--r-- root/root ./usr/share/man/man1/cellfit-sheet.1.gz" \
        "-rw-r--r-- root/root ./usr/share/man/man1/cellfit.1.gz" >expected
    diff expected contents
    [ "$(dpkg-deb -f "$DEB" Package)" = cellfit ]
    [ "$(dpkg-deb -f "$DEB" Version)" = 1.10-1 ]
    depends=$(dpkg-deb -f "$DEB" Depends)
    [[ $depends == *libc6* ]]
    [[ $depends == *libpng16-16* ]]
    [[ $depends == *zlib1g* ]]
    # the libraries opened only for bzip2, xz and zstd data
    [ "$(dpkg-deb -f "$DEB" Recommends)" = "libbz2-1.0, liblzma5, libzstd1" ]
    maintainer=$(dpkg-deb -f "$DEB" Maintainer)
    [[ $maintainer =~ ^[^@]+\ \<[^@]+@[a-z0-9-]+\.[a-z]+\>$ ]]
    # the synopsis, then the extended description, as debian/control has it
    [ "$(dpkg-deb -f "$DEB" Description | head -n 1)" = "change the character height of bitmap screen fonts" ]
    dpkg-deb -f "$DEB" Description | tail -n +2 >description
    sed -n '/^Description: /,$p' "$SOURCE_DIR/packaging/debian/control" | tail -n +2 >expected
    diff expected description
    # the source package: the orig tarball, the Debian tarball, and the description
    ls "$PACKAGE_DIR"/cellfit_1.10.orig.tar.gz "$PACKAGE_DIR"/cellfit_1.10-1.debian.tar.xz \
        "$PACKAGE_DIR"/cellfit_1.10-1.dsc
}

@test "the binaries are stripped and hardened, and cellfit still needs the C library alone" {
    need_package || return 1
    require hardening-check command -v hardening-check || return 1
    require "file" command -v file || return 1
    dpkg -x "$DEB" root
    no_branch_protection=()
    [ "$(dpkg --print-architecture)" = arm64 ] || ! hardening-check --help 2>&1 | grep -q -- --nobranchprotection ||
        no_branch_protection=(--nobranchprotection)
    for binary in root/usr/bin/cellfit root/usr/bin/cellfit-psf root/usr/bin/cellfit-sheet; do
        file -b "$binary" | grep -q ', stripped' || { file "$binary"; return 1; }
        # Control flow protection is no flag of Debian 12's dpkg-buildflags, and Debian 13's
        # (-fcf-protection) cannot show either: neither release's C library start files
        # carry the mark, so no binary linked there has it. Branch protection is AArch64's,
        # which Debian 13's hardening-check asks of every binary.
        hardening-check --nocfprotection "${no_branch_protection[@]}" "$binary" >report ||
            { cat report; return 1; }
        for check in "Position Independent Executable" "Stack protected" \
            "Fortify Source functions" "Read-only relocations" "Immediate binding"; do
            grep -q "^ $check: yes" report || { cat report; return 1; }
        done
    done
    # the start-up cost of the hardened binary, where valgrind is there to count it: immediate
    # binding resolves every symbol it imports before main, some 13,000 instructions more
    # than the plain build's lazy binding, whatever the environment
    status=0
    "$SOURCE_DIR/bench/startup.sh" root/usr/bin/cellfit 1.35 || status=$?
    [ "$status" -ne 77 ] || skip "no valgrind here, to count the start-up of the package's binary"
    [ "$status" -eq 0 ]
}

@test "installed into a scratch root, it converts the sample font and shows its pages" {
    need_package || return 1
    dpkg -x "$DEB" root
    status=0
    root/usr/bin/cellfit "$SAMPLE" out.font 14 </dev/null >stdout 2>stderr || status=$?
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    fontbytes resize "$SAMPLE" 14 >expected.font
    same_bytes expected.font out.font
    for page in cellfit cellfit-psf cellfit-sheet; do
        MANWIDTH=80 man -l "root/usr/share/man/man1/$page.1.gz" 2>warnings >page.txt
        [ ! -s warnings ] || { cat warnings; return 1; }
        grep -q "^NAME" page.txt
        grep -q "^ *$page " page.txt || { head page.txt; return 1; }
    done
    zcat root/usr/share/doc/cellfit/changelog.gz | head -n 1 | grep -qx 'Cellfit NEWS, newest first.'
    zcat root/usr/share/doc/cellfit/changelog.Debian.gz | head -n 1 | grep -q '^cellfit (1\.10-1) '
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
        root/usr/share/doc/cellfit/copyright
}

@test "two builds from fresh clones, in other places and at other times, give the same bytes" {
    need_package || return 1
    for build in first second; do
        git clone -q "$SOURCE_DIR" "$build/cellfit-$RANDOM"
        [ $build = second ] || sleep 2
        (cd "$build"/cellfit-* && DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck \
            tools/make-package.sh "$WORK/$build-deb" >/dev/null 2>"$WORK/$build.log") ||
            { cat "$WORK/$build.log"; return 1; }
    done
    cmp first-deb/cellfit_*.deb second-deb/cellfit_*.deb
}
