#!/usr/bin/env bats
# cellfit-psf on every console font that Debian's packages install: conversions and back,
# the line drawing of every font grown, and every font redrawn.

load helpers

@test "every 256- and 512-glyph console font converts to 8, 14, 16 and 32 and back" {
    require "console fonts and psfgettable (console-setup-linux, console-data, kbd)" \
        sh -c 'ls /usr/share/consolefonts/*.psf* && command -v psfgettable' || return 1
    python3 "$SOURCE_DIR/tests/console_fonts.py" "$CELLFIT_PSF" /usr/share/consolefonts "$WORK" >report
    cat report >&3
    grep -q '^console fonts: checked [1-9]' report
}

@test "every console font grown by 1, 2 and 4 lines extends its line drawing alone, as the rules say" {
    require "console fonts (console-setup-linux, console-data)" \
        sh -c 'ls /usr/share/consolefonts/*.psf*' || return 1
    python3 "$SOURCE_DIR/tests/grown_fonts.py" "$CELLFIT_PSF" /usr/share/consolefonts "$WORK" >report
    cat report >&3
    grep -q '^grown fonts: [1-9][0-9]* fonts (.* [1-9][0-9]* laid out as the PC code page' report
}

@test "every console font redrawn in six cells keeps its strokes whole, no glyph blank, its table and its letters on one line" {
    require "console fonts (console-setup-linux, console-data)" \
        sh -c 'ls /usr/share/consolefonts/*.psf*' || return 1
    python3 "$SOURCE_DIR/tests/redrawn_fonts.py" "$CELLFIT_PSF" /usr/share/consolefonts "$WORK" >report
    cat report >&3
    grep -q '^redrawn fonts: checked [1-9][0-9]* fonts, [1-9][0-9]* redraws' report
}
