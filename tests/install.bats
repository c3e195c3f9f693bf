#!/usr/bin/env bats
# The manual pages and the installation.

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
    printf '%s\n' ./bin/cellfit ./bin/cellfit-sheet ./share/doc/cellfit/changelog.gz \
        ./share/doc/cellfit/copyright ./share/man/man1/cellfit-sheet.1.gz \
        ./share/man/man1/cellfit.1.gz >expected
    diff expected installed
    [ -x prefix/bin/cellfit ]
    [ -x prefix/bin/cellfit-sheet ]
    for page in cellfit cellfit-sheet; do
        zcat "prefix/share/man/man1/$page.1.gz" | cmp - "$SOURCE_DIR/man/$page.1"
    done
    run_cellfit_installed() { "$WORK/prefix/bin/cellfit" "$@"; }
    run_cellfit_installed "$SAMPLE" out.font 14 2>/dev/null
    [ "$(stat -c %s out.font)" = $((256 * 14)) ]
}
