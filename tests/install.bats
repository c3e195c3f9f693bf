#!/usr/bin/env bats
# The manual pages, the installation and the Debian package.

load helpers

@test "the manual pages render without a warning" {
    for page in "$SOURCE_DIR"/man/*.1; do
        warnings=$(groff -man -ww -z "$page" 2>&1)
        [ -z "$warnings" ] || { echo "$page: $warnings"; return 1; }
    done
}

@test "the manual page lists every message cellfit can print" {
    grep -o '"[^"]*"' "$SOURCE_DIR/app/messages.cpp" | sed -n 's/^"\([A-Z][a-z][^%\\]*\).*/\1/p' |
        sed 's/[: ]*$//' | sort -u >messages
    rendered=$(MANWIDTH=200 man -l "$SOURCE_DIR/man/cellfit.1" 2>/dev/null | tr -s ' ')
    while read -r message; do
        case $message in Cellfit*|Usage*|Input*|New\ font*|Overwrite*) continue ;; esac
        grep -qF "$message" <<<"$rendered" || { echo "not in cellfit(1): $message"; return 1; }
    done <messages
}

@test "the install puts both commands and both pages in place" {
    cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
    (cd prefix && find . -type f | sort) >installed
    printf '%s\n' ./bin/cellfit ./bin/cellfit-sheet ./share/man/man1/cellfit-sheet.1 \
        ./share/man/man1/cellfit.1 >expected
    diff expected installed
    [ -x prefix/bin/cellfit ]
    [ -x prefix/bin/cellfit-sheet ]
    run_cellfit_installed() { "$WORK/prefix/bin/cellfit" "$@"; }
    run_cellfit_installed "$SAMPLE" out.font 14 2>/dev/null
    [ "$(stat -c %s out.font)" = $((256 * 14)) ]
}

@test "the Debian package holds both commands and pages, with their dependencies" {
    require "dpkg-shlibdeps" command -v dpkg-shlibdeps
    (cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/package" >/dev/null)
    deb=$(ls package/*.deb)
    dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | sort >contents
    printf '%s\n' ./usr/bin/cellfit ./usr/bin/cellfit-sheet ./usr/share/man/man1/cellfit-sheet.1 \
        ./usr/share/man/man1/cellfit.1 >expected
    diff expected contents
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    [[ $depends == *libc6* ]]
    [[ $depends == *libpng16-16* ]]
    [ "$(dpkg-deb -f "$deb" Package)" = cellfit ]
}
