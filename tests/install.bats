#!/usr/bin/env bats
# The manual pages and the installation.

load helpers

@test "the manual pages render without a warning" {
    require "groff (groff-base)" command -v groff || return 1
    for page in "$SOURCE_DIR"/man/*.1; do
        warnings=$(groff -man -ww -z "$page" 2>&1)
        [ -z "$warnings" ] || { echo "$page: $warnings"; return 1; }
    done
}

@test "the manual page lists every message cellfit can print" {
    require "man (man-db)" command -v man || return 1
    grep -oh '"[^"]*"' "$SOURCE_DIR/app/messages.cpp" "$SOURCE_DIR/overwrite/question.h" | sed -n 's/^"\([A-Z][a-z][^%\\]*\).*/\1/p' |
        sed 's/[: ]*$//' | sort -u >messages
    rendered=$(MANWIDTH=200 man -l "$SOURCE_DIR/man/cellfit.1" 2>/dev/null | tr -s ' ')
    while read -r message; do
        case $message in Cellfit*|Usage*|Input*|New\ font*|Overwrite*) continue ;; esac
        grep -qF "$message" <<<"$rendered" || { echo "not in cellfit(1): $message"; return 1; }
    done <messages
}

@test "the manual page of cellfit-psf gives every reason it can print" {
    require "man (man-db)" command -v man || return 1
    sed -n 's/.*return "\([^"]*\)";.*/\1/p' "$SOURCE_DIR/psf/psf_font.cpp" "$SOURCE_DIR/companion/font_file.cpp" >reasons
    grep -oh 'reportFailure([a-zA-Z.]*, "[^"]*"' "$SOURCE_DIR/cellfit-psf/main.cpp" "$SOURCE_DIR/companion/command_line.cpp" "$SOURCE_DIR/companion/output.cpp" "$SOURCE_DIR/companion/height.cpp" | sed 's/^reportFailure([a-zA-Z.]*, "//; s/"$//' >>reasons
    [ "$(wc -l <reasons)" -ge 12 ]
    rendered=$(MANWIDTH=200 man -l "$SOURCE_DIR/man/cellfit-psf.1" 2>/dev/null | tr -s ' ')
    while read -r reason; do
        case $reason in "no problem" | "cannot be read") continue ;; esac
        grep -qF "$reason" <<<"$rendered" || { echo "not in cellfit-psf(1): $reason"; return 1; }
    done <reasons
}

@test "the install puts the commands and their pages in place" {
    cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
    (cd prefix && find . -type f | sort) >installed
    printf '%s\n' ./bin/cellfit ./bin/cellfit-psf ./bin/cellfit-sheet \
        ./share/doc/cellfit/changelog.gz ./share/doc/cellfit/copyright \
        ./share/man/man1/cellfit-psf.1.gz ./share/man/man1/cellfit-sheet.1.gz \
        ./share/man/man1/cellfit.1.gz >expected
    diff expected installed
    [ -x prefix/bin/cellfit ]
    [ -x prefix/bin/cellfit-sheet ]
    [ -x prefix/bin/cellfit-psf ]
    for page in cellfit cellfit-psf cellfit-sheet; do
        sed "s/@CELLFIT_VERSION@/$(project_version)/" "$SOURCE_DIR/man/$page.1" >"$page.1"
        zcat "prefix/share/man/man1/$page.1.gz" | cmp - "$page.1" || return 1
        ! grep -q @CELLFIT_VERSION@ "$page.1" || return 1
    done
    run_cellfit_installed() { "$WORK/prefix/bin/cellfit" "$@"; }
    run_cellfit_installed "$SAMPLE" out.font 14 2>/dev/null
    [ "$(stat -c %s out.font)" = $((256 * 14)) ]
}
