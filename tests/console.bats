#!/usr/bin/env bats
# The real consumer: Debian's kernel, booted under QEMU, loads every kind of font the
# commands write, holds the same glyphs and draws them; it refuses what cellfit-psf warns
# it will refuse.

load helpers

@test "the Linux console loads, holds and draws the fonts written, and refuses what was warned of" {
    cache=${CELLFIT_CONSOLE_CACHE:-$BUILD_DIR/console-cache}
    status=0
    python3 "$SOURCE_DIR/tests/console/console_test.py" "$cache" "$WORK/console" "$CELLFIT" \
        "$CELLFIT_PSF" "$SAMPLE" >report 2>&1 || status=$?
    cat report >&3
    if [ "$status" -eq 77 ]; then
        [ "${CELLFIT_REQUIRE_ALL:-}" != 1 ] ||
            { echo "with CELLFIT_REQUIRE_ALL=1 the console test must run: $(cat report)"; return 1; }
        skip "$(cat report)"
    fi
    [ "$status" -eq 0 ] || { cat report; return 1; }
    grep -q '^console test: [1-9][0-9]* fonts on 6 consoles, 0 failed$' report
}
