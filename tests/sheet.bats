#!/usr/bin/env bats
# cellfit-sheet: the picture of a font, and its errors.

load helpers

INK="0 0 0"
PAPER="255 255 255"
GRID="90 140 220"
LOST="220 30 30"
DROPPED="250 222 222"
ADDED="222 234 250"
USAGE='usage: cellfit-sheet [-qhV] [--scale N|XxY|--redraw WxH] font sheet.png\n       cellfit-sheet [-qhV] [-a top|bottom|center|least-loss]\n                     [--scale N|XxY|--redraw WxH] --compare old new sheet.png\n       cellfit-sheet -t [--scale N|XxY|--redraw WxH] [--sample text] font\n       cellfit-sheet -t [-q] [-a top|bottom|center|least-loss] [--color[=when]]\n                     [--scale N|XxY|--redraw WxH] --compare old new\n'

# The margins that hold the labels, above and left of the grid of cells.
LABEL_TOP=16
LABEL_LEFT=36

# pixels FILE [X Y ...]: the size of the grid of cells, or the colours of pixels at (X, Y)
# counted from the grid's top left corner: the label margins left out, so that the cells
# are where they would be without them. png_pixels FILE ... sees the whole picture.
pixels() {
    local file=$1 points=()
    shift
    if [ $# -eq 0 ]; then
        png_pixels "$file" | awk -v l="$LABEL_LEFT" -v t="$LABEL_TOP" '{ print $1 - l, $2 - t }'
        return
    fi
    while [ $# -ge 2 ]; do
        points+=("$(($1 + LABEL_LEFT))" "$(($2 + LABEL_TOP))")
        shift 2
    done
    png_pixels "$file" "${points[@]}"
}

png_pixels() {
    python3 "$SOURCE_DIR/tests/png_pixels.py" "$@"
}

run_sheet() {
    status=0
    "$CELLFIT_SHEET" "$@" >stdout 2>stderr </dev/null || status=$?
}

# png_header FILE: "DEPTH COLOUR-TYPE" of the PNG's header, then its palette, one "R G B"
# a line, read apart from png_pixels.py.
png_header() {
    python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
at, header, palette = 8, None, []
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    if kind == b"IHDR":
        header = body[8:10]
    if kind == b"PLTE":
        palette = [body[i:i + 3] for i in range(0, length, 3)]
    at += 12 + length
print(header[0], header[1])
for colour in palette:
    print(*colour)' "$1"
}

@test "a picture is indexed: a palette of the colours drawn, at the fewest bits that hold them, the same pixels read back" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    # a font alone: paper, ink, the grid and the labels, 2 bits a pixel
    run_sheet fx/psf2-w8.psf sheet.png
    expect 0 ""
    [ "$(png_header sheet.png | tr '\n' '|')" = "2 3|$PAPER|$INK|$GRID|60 60 60|" ] || { png_header sheet.png; return 1; }
    # every pixel is one of them, and each is drawn
    [ "$(png_pixels sheet.png --rows | od -An -v -tu1 -w3 | sed 's/^ *//; s/  */ /g' | sort -u | tr '\n' '|')" = \
        "$(printf '%s\n' "$INK" "60 60 60" "$GRID" "$PAPER" | sort -u | tr '\n' '|')" ] || return 1
    # a comparison adds what was lost, dropped and added: 7 colours, 4 bits
    "$CELLFIT_PSF" -q fx/psf2-w8.psf cut.psf 12
    run_sheet --compare fx/psf2-w8.psf cut.psf compared.png
    [ "$status" -eq 0 ] || { cat stderr; return 1; }
    [ "$(png_header compared.png | tr '\n' '|')" = "4 3|$PAPER|$INK|$GRID|60 60 60|$LOST|$DROPPED|$ADDED|" ] ||
        { png_header compared.png; return 1; }
    # the pixels, read back, are those of the font: a glyph's lit bit is a 3x3 block of ink
    [ "$(pixels sheet.png)" = "401 785" ] || return 1
}

@test "the picture's size follows the font's height" {
    # font bytes, picture height: 16 rows of cells 3 pixels a scan line, and grid lines
    while read -r bytes height; do
        fontbytes pattern "$bytes" >font
        run_sheet font sheet.png
        expect 0 ""
        [ "$(pixels sheet.png)" = "401 $height" ] || { echo "$bytes bytes: $(pixels sheet.png)"; return 1; }
    done <<'CASES'
        4096 785
        3584 689
        5120 977
        8447 1553
        1024 209
        100  17
CASES
}

@test "the sample font's pixels: frame, digits, blank lines and grid" {
    fontbytes resize "$SAMPLE" 20 >tall.font
    run_sheet tall.font sheet.png
    expect 0 ""
    # Cell (0, 0) starts at pixel (1, 1); a bit is 3 x 3 pixels; cells are 25 wide, 61 high.
    # points: grid corner, top edge, interior, the "0" of glyph 0, its frame's bottom edge
    # (scan line 15), a blank line below it (scan line 17), glyph 0x11's right frame edge.
    expected=$(printf '%s\n' "$GRID" "$INK" "$PAPER" "$INK" "$INK" "$PAPER" "$GRID" "$INK")
    actual=$(pixels sheet.png 0 0  1 1  4 4  7 7  1 46  1 52  25 30  47 62)
    [ "$actual" = "$expected" ] || { echo "$actual"; return 1; }
}

@test "an existing picture is replaced" {
    printf 'old picture' >sheet.png
    run_sheet "$SAMPLE" sheet.png
    expect 0 ""
    [ "$(pixels sheet.png)" = "401 785" ]
}

@test "bad input gets one message and status 1, and no picture" {
    : >empty
    fontbytes pattern 8448 >too-big
    # neither PSF nor gzip, and over the 4 MiB any font file may hold
    head -c $(((4 << 20) + 1)) /dev/zero >huge
    # a directory is passed over, as setfont passes it over, by the name alone
    mkdir folder
    while IFS='|' read -r font message; do
        run_sheet $font sheet.png
        expect 1 "$message\n" || { echo "font: $font"; return 1; }
        [ ! -e sheet.png ]
    done <<'CASES'
./missing|cellfit-sheet: ./missing: No such file or directory
empty|cellfit-sheet: empty: empty file, not a font
too-big|cellfit-sheet: too-big: too big for a font (8448 bytes or more)
huge|cellfit-sheet: huge: too big for a font (8448 bytes or more)
./folder|cellfit-sheet: ./folder: Is a directory
folder|cellfit-sheet: folder: no such font here or in /usr/share/consolefonts, as named or with .psfu, .psf, .cp or .fnt, and .gz, .bz2, .xz or .zst
CASES
}

@test "a picture that cannot be written is reported, and what was there is kept" {
    run_sheet "$SAMPLE" no/such/dir/sheet.png
    expect 1 "cellfit-sheet: no/such/dir/sheet.png: No such file or directory\n"
    need_tmpfs
    mkdir full
    printf 'old picture' >old.png
    # a font of glyphs of noise, whose picture, indexed and packed, is far past 4 KiB
    python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(4096)))' >noise.font
    "$CELLFIT_SHEET" noise.font noise.png </dev/null
    [ "$(stat -c %s noise.png)" -gt 8192 ] || return 1
    # a new picture, and one in place of an old picture, on a file system with no room
    for target in new.png old.png; do
        unshare -m sh -c 'mount -t tmpfs -o size=4k cellfit-test full &&
            { [ "$2" = new.png ] || cp old.png full/; } && "$1" "$3" "full/$2"; echo $? >status;
            ls -A full >listing-after; cat full/old.png >kept 2>/dev/null; true' sh \
            "$CELLFIT_SHEET" "$target" noise.font >stdout 2>stderr </dev/null
        status=$(cat status)
        expect 1 "cellfit-sheet: full/$target: No space left on device\n" || return 1
        if [ "$target" = new.png ]; then
            [ ! -s listing-after ] || { cat listing-after; return 1; }
        else
            [ "$(cat listing-after)" = old.png ] && [ "$(cat kept)" = "old picture" ] || return 1
        fi
    done
}

@test "a FIFO, a pipe or a device is written straight into and never removed" {
    run_sheet "$SAMPLE" expected.png
    mkfifo pipe
    timeout 10 cat pipe >through-fifo &
    reader=$!
    run_sheet "$SAMPLE" pipe
    wait "$reader"
    expect 0 ""
    same_bytes expected.png through-fifo || return 1
    [ -p pipe ] || return 1
    status=0
    "$CELLFIT_SHEET" "$SAMPLE" /dev/stdout </dev/null 2>stderr | cat >through-pipe || status=$?
    : >stdout
    expect 0 ""
    same_bytes expected.png through-pipe || return 1
    mkdir folder
    run_sheet "$SAMPLE" folder
    expect 1 "cellfit-sheet: folder: Is a directory\n"
    [ -z "$(listing folder)" ] || return 1
    # A device with no room, made here: the one message, and the node stays.
    need_root
    mknod full-device c 1 7
    run_sheet "$SAMPLE" full-device
    expect 1 "cellfit-sheet: full-device: No space left on device\n"
    [ -c full-device ]
}

@test "with standard error closed, no message goes into the picture" {
    need_strace
    mkfifo pipe
    timeout 10 cat pipe >received &
    reader=$!
    status=0
    "${traced[@]}" -qq -o /dev/null -P "$PWD/pipe" -e trace=write -e inject=write:error=EIO:when=1 \
        sh -c 'exec "$@" 2>&-' sh "$CELLFIT_SHEET" "$SAMPLE" pipe </dev/null >stdout || status=$?
    wait "$reader"
    [ "$status" -eq 1 ]
    [ ! -s received ] || { cat -A received; return 1; }
}

@test "an existing picture is replaced whole, with nothing left beside it" {
    printf 'old picture' >sheet.png
    run_sheet "$SAMPLE" sheet.png
    expect 0 ""
    [ "$(pixels sheet.png)" = "401 785" ] || return 1
    [ "$(listing)" = "$(printf 'expected-stderr\nsheet.png\nstderr\nstdout')" ]
}

@test "PSF fonts of any width, gzipped or not; 512 glyphs make a 16 x 32 grid" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    gzip -c fx/psf2-w6.psf >w6.gz
    # font, picture width and height: 16 columns of cells 3 pixels a bit, and grid lines
    while read -r font size; do
        rm -f sheet.png
        run_sheet "$font" sheet.png
        expect 0 "" || { echo "font: $font"; return 1; }
        [ "$(pixels sheet.png)" = "$size" ] || { echo "$font: $(pixels sheet.png)"; return 1; }
    done <<'CASES'
        fx/psf1-512.psf        401 1377
        fx/psf1-256-table.psf  401 785
        fx/psf2-w9.psf         449 1761
        fx/psf2-w12.psf        593 1169
        fx/psf2-w16.psf        785 3105
        fx/psf2-few-glyphs.psf 401 20
        w6.gz                  305 593
CASES
    # Glyph 0 of the 9-pixel font: scan line 0 is 02 09, scan line 9 is 80 87, so its ninth
    # pixel, in the second byte, is paper on line 0 and ink on line 9; then the grid.
    run_sheet fx/psf2-w9.psf sheet.png
    actual=$(pixels sheet.png 19 1  25 1  25 28  28 1)
    [ "$actual" = "$(printf '%s\n' "$INK" "$PAPER" "$INK" "$GRID")" ] || { echo "$actual"; return 1; }
}

@test "a malformed PSF font is refused with the reason" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    run_sheet fx/psf2-short-table.psf sheet.png
    expect 1 "cellfit-sheet: fx/psf2-short-table.psf: truncated Unicode table\n"
    [ ! -e sheet.png ]
}

@test "the largest PSF fonts that are drawn, and one past each limit" {
    reason="too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)"
    # the font, the picture's size or - for the refusal
    while read -r kind size; do
        python3 "$SOURCE_DIR/tests/psffont.py" large "$kind" "$kind.psf"
        rm -f sheet.png
        run_sheet "$kind.psf" sheet.png
        if [ "$size" = - ]; then
            expect 1 "cellfit-sheet: $kind.psf: $reason\n" && [ ! -e sheet.png ]
        else
            expect 0 "" && [ "$(pixels sheet.png)" = "$size" ]
        fi || { echo "$kind: $(pixels sheet.png 2>&1)"; return 1; }
    done <<'CASES'
        65536-glyphs 401 16385
        65537-glyphs -
        64-wide      3089 5
        65-wide      -
        256-high     401 770
        257-high     -
CASES
}

@test "the cells of the last row past the last glyph are blank" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    run_sheet fx/psf2-few-glyphs.psf sheet.png
    expect 0 ""
    # 3 glyphs of 8x6: cells 25 pixels wide, 19 high; every pixel inside cells 3 to 15
    points=()
    for x in $(seq 76 400); do
        [ $((x % 25)) -ne 0 ] || continue
        for y in 1 9 18; do points+=("$x" "$y"); done
    done
    [ "$(pixels sheet.png "${points[@]}" | sort -u)" = "$PAPER" ]
    # and glyph 2, the last, has ink
    pixels sheet.png $(for x in $(seq 51 74); do echo "$x 1 $x 4 $x 7 $x 10"; done) | grep -qx "$INK"
}

@test "options: help and version on standard output, a wrong command line one line and status 2" {
    help_lines=$(printf "$USAGE" && "$CELLFIT_SHEET" --help | tail -n +7)
    # the help fits the 80 columns of the console it is for
    ! "$CELLFIT_SHEET" --help | grep -q '.\{80\}' || { echo "help wider than 79 columns"; return 1; }
    try="Try 'cellfit-sheet --help'.\\n"
    # arguments; status; standard output (help, version or nothing); standard error
    option_cases run_sheet "$help_lines" "cellfit-sheet (Cellfit) $(project_version)" sheet.png <<CASES
;2;;cellfit-sheet: missing font operand\n$try
$SAMPLE;2;;cellfit-sheet: missing sheet.png operand\n$try
$SAMPLE sheet.png extra;2;;cellfit-sheet: extra operand 'extra'\n$try
-x $SAMPLE sheet.png;2;;cellfit-sheet: invalid option -- 'x'\n$try
--compare $SAMPLE sheet.png;2;;cellfit-sheet: missing sheet.png operand\n$try
--compare $SAMPLE $SAMPLE $SAMPLE sheet.png;2;;cellfit-sheet: extra operand 'sheet.png'\n$try
-a top $SAMPLE sheet.png;2;;cellfit-sheet: --align needs --compare: it says how the new font was made from the old\n$try
--sample abc $SAMPLE sheet.png;2;;cellfit-sheet: --sample draws on the terminal: it takes no sheet.png\n$try
--sample abc $SAMPLE sheet.png extra;2;;cellfit-sheet: extra operand 'sheet.png'\n$try
-h;0;help;
--help;0;help;
-V;0;version;
--version;0;version;
-q $SAMPLE sheet.png;0;;
$SAMPLE sheet.png -q;0;;
-c -a middle $SAMPLE $SAMPLE sheet.png;2;;cellfit-sheet: middle: alignment must be top, bottom, center or least-loss\n$try
--compare - - sheet.png;2;;cellfit-sheet: -: only one font can come from standard input\n$try
-c ./missing $SAMPLE sheet.png;1;;cellfit-sheet: ./missing: No such file or directory\n
-t;2;;cellfit-sheet: missing font operand\n$try
-t $SAMPLE sheet.png;2;;cellfit-sheet: extra operand 'sheet.png'\n$try
-t -c $SAMPLE;2;;cellfit-sheet: missing new operand\n$try
--color $SAMPLE sheet.png;2;;cellfit-sheet: --color needs --text and --compare: colour marks what a comparison lost\n$try
-t --color $SAMPLE;2;;cellfit-sheet: --color needs --text and --compare: colour marks what a comparison lost\n$try
-t -c --color=maybe $SAMPLE $SAMPLE;2;;cellfit-sheet: maybe: --color must be always, never or auto\n$try
--sample A -c $SAMPLE $SAMPLE;2;;cellfit-sheet: --sample draws one font: it takes no --compare\n$try
--sample;2;;cellfit-sheet: option '--sample' requires an argument\n$try
--scale 9 $SAMPLE sheet.png;2;;cellfit-sheet: 9: --scale must be N or XxY, each from 1 to 8\n$try
--scale 2x0 $SAMPLE sheet.png;2;;cellfit-sheet: 2x0: --scale must be N or XxY, each from 1 to 8\n$try
--scale 2 -c $SAMPLE $SAMPLE sheet.png;1;;cellfit-sheet: $SAMPLE: 8 wide, the old font scaled 16: not the same width\n
-t --scale 2 -c $SAMPLE $SAMPLE;1;;cellfit-sheet: $SAMPLE: 8 wide, the old font scaled 16: not the same width\n
--scale 2 $SAMPLE sheet.png;0;;
--redraw 12x24 --scale 2 $SAMPLE sheet.png;2;;cellfit-sheet: --redraw draws the font anew from its own pixels: --scale is of no use with it\n$try
--redraw 65x24 $SAMPLE sheet.png;1;;cellfit-sheet: 65x24: a font is redrawn in a cell from 4x4 to 64x128\n
-t --redraw 12by24 $SAMPLE;1;;cellfit-sheet: 12by24: not a cell: give WIDTHxHEIGHT, or a height to keep the width\n
--redraw 12x24 $SAMPLE sheet.png;0;;
CASES
    for option in --compare --align --text --sample --scale --redraw --color --quiet --help --version -c -a -t -q -h -V; do
        grep -qe " $option" <<<"$help_lines" || { echo "help lacks $option"; return 1; }
    done
}

@test "- reads the font from standard input and writes the picture to standard output" {
    run_sheet "$SAMPLE" expected.png
    status=0
    gzip -c "$SAMPLE" | "$CELLFIT_SHEET" - - 2>stderr | cat >piped.png || status=$?
    : >stdout
    expect 0 ""
    same_bytes expected.png piped.png
    printf 'keep' >./-
    "$CELLFIT_SHEET" "$SAMPLE" - >written.png 2>stderr </dev/null
    same_bytes expected.png written.png
    [ "$(cat ./-)" = keep ] || return 1
    # either font of a comparison from standard input, the other a file: the same picture and
    # text as from two files, and standard input named where the text names the old font
    "$CELLFIT" "$SAMPLE" cut.font 14 </dev/null 2>/dev/null
    lost="2560 lit pixels lost in 256 glyphs"
    lining="lined up where the fewest pixels differ: as --align top does"
    run_sheet --compare "$SAMPLE" cut.font compared.png
    expect 0 "cellfit-sheet: compared.png: $lost, $lining\n" || return 1
    COLUMNS=80 "$CELLFIT_SHEET" -qt --compare "$SAMPLE" cut.font >compared.text </dev/null
    # old; new; standard input; the text's name for what lost, and for the font it lost from
    while IFS='|' read -r old new input name from; do
        status=0
        "$CELLFIT_SHEET" --compare "$old" "$new" piped.png <"$input" >stdout 2>stderr || status=$?
        expect 0 "cellfit-sheet: piped.png: $lost, $lining\n" && same_bytes compared.png piped.png ||
            { echo "$old $new"; return 1; }
        status=0
        COLUMNS=80 "$CELLFIT_SHEET" -t --compare "$old" "$new" <"$input" >piped.text 2>stderr || status=$?
        [ "$status" -eq 0 ] && [ "$(cat stderr)" = "cellfit-sheet: $name: $lost from $from, $lining" ] &&
            same_bytes compared.text piped.text || { echo "-t $old $new"; cat stderr; return 1; }
    done <<CASES
-|cut.font|$SAMPLE|cut.font|standard input
$SAMPLE|-|cut.font|standard input|$SAMPLE
CASES
}

# cell_pixel SHEET_LINES GLYPH LINE BIT: the picture's x and y of the middle of a bit of a
# glyph 8 pixels wide, in cells of SHEET_LINES scan lines.
cell_pixel() {
    echo "$((1 + $2 % 16 * 25 + $4 * 3 + 1)) $((1 + $2 / 16 * ($1 * 3 + 1) + $3 * 3 + 1))"
}

@test "--compare draws the new font over the old: lost pixels, dropped and added lines" {
    "$CELLFIT" "$SAMPLE" cut.font 14 </dev/null 2>/dev/null
    "$CELLFIT" "$SAMPLE" tall.font 20 </dev/null 2>/dev/null
    # Cut to 14, each frame loses its bottom edge (line 15, 8 pixels) and its sides in line
    # 14 (2 pixels): 10 pixels in each of the 256 glyphs. Cells stay 16 lines high.
    run_sheet --compare "$SAMPLE" cut.font sheet.png
    expect 0 "cellfit-sheet: sheet.png: 2560 lit pixels lost in 256 glyphs, lined up where the fewest pixels differ: as --align top does\n"
    [ "$(pixels sheet.png)" = "401 785" ]
    # glyph 0x41: the edge and a side lost, inside line 14 dropped, kept lines as they are
    # (its line 13 is the frame's side and blank inside); glyph 0x20's top edge kept
    # shellcheck disable=SC2046
    actual=$(pixels sheet.png $(cell_pixel 16 65 15 3) $(cell_pixel 16 65 14 0) \
        $(cell_pixel 16 65 14 3) $(cell_pixel 16 65 13 0) $(cell_pixel 16 65 13 3) \
        $(cell_pixel 16 32 0 4))
    expected=$(printf '%s\n' "$LOST" "$LOST" "$DROPPED" "$INK" "$PAPER" "$INK")
    [ "$actual" = "$expected" ] || { echo "$actual"; return 1; }
    # the same picture with -q, and no line
    run_sheet -q --compare "$SAMPLE" cut.font quiet.png
    expect 0 ""
    same_bytes sheet.png quiet.png
    # grown to 20, nothing is lost and lines 16 to 19 are added below; cells 20 lines high
    run_sheet --compare "$SAMPLE" tall.font sheet.png
    expect 0 "cellfit-sheet: sheet.png: no lit pixel lost, lined up where the fewest pixels differ: as --align top does\n"
    [ "$(pixels sheet.png)" = "401 977" ]
    # shellcheck disable=SC2046
    actual=$(pixels sheet.png $(cell_pixel 20 65 15 3) $(cell_pixel 20 65 16 3) $(cell_pixel 20 65 19 0))
    [ "$actual" = "$(printf '%s\n' "$INK" "$ADDED" "$ADDED")" ] || { echo "$actual"; return 1; }
    # compared as if padded at the top instead, the same fonts are all wrong, and that is told
    run_sheet -a bottom --compare "$SAMPLE" tall.font sheet.png
    # each old line r is held against new line r + 4: the frame's 7024 pixels that differ
    expect 0 "cellfit-sheet: sheet.png: 7024 lit pixels lost in 256 glyphs\ncellfit-sheet: sheet.png: warning: lined up as --align bottom does, 14048 pixels differ; as --align top does, only 0\n"
    # shellcheck disable=SC2046
    actual=$(pixels sheet.png $(cell_pixel 20 65 1 3) $(cell_pixel 20 65 19 3))
    [ "$actual" = "$(printf '%s\n' "$ADDED" "$LOST")" ] || { echo "$actual"; return 1; }
}

@test "--compare aligns as cellfit-psf did, and counts what cellfit-psf counted" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    # the padding bits past a 6-pixel width are no pixels: nothing is lost, and the least-loss
    # cut is where cellfit-psf made it
    for align in top least-loss; do
        "$CELLFIT_PSF" -a "$align" fx/psf2-padding.psf "padding-$align.psf" 7 </dev/null 2>/dev/null
        run_sheet -a "$align" --compare fx/psf2-padding.psf "padding-$align.psf" sheet.png
        expect 0 "cellfit-sheet: sheet.png: no lit pixel lost\n" || { echo "$align"; return 1; }
    done
    for align in top bottom center least-loss; do
        "$CELLFIT_PSF" -a "$align" fx/psf2-least-loss.psf "cut-$align.psf" 10 </dev/null 2>psf-stderr
        run_sheet -a "$align" --compare fx/psf2-least-loss.psf "cut-$align.psf" sheet.png
        lost=$(sed -n 's/.*dropped at the [a-z ]*[0-9a-z ]*: \(.*\)$/\1/p' psf-stderr)
        expect 0 "cellfit-sheet: sheet.png: $lost\n" || { echo "$align"; return 1; }
        # without --align, the same lining is found and named; least-loss cut 2 lines at the top
        lining="as --align $align does"
        [ "$align" = least-loss ] && lining="with 2 lines cut at the top"
        run_sheet --compare fx/psf2-least-loss.psf "cut-$align.psf" found.png
        expect 0 "cellfit-sheet: found.png: $lost, lined up where the fewest pixels differ: $lining\n" &&
            same_bytes sheet.png found.png || { echo "found $align"; return 1; }
    done
    # a wrong --align is told, with the lining that explains the font
    run_sheet -a top --compare fx/psf2-least-loss.psf cut-bottom.psf wrong.png
    [ "$status" -eq 0 ] || return 1
    grep -q '^cellfit-sheet: wrong.png: warning: lined up as --align top does, [0-9]* pixels differ; as --align bottom does, only [0-9]*$' stderr ||
        { cat stderr; return 1; }
    run_sheet -q -a top --compare fx/psf2-least-loss.psf cut-bottom.psf wrong.png
    expect 0 "" || return 1
    # least-loss dropped lines 0 and 1 (blank) at the top and 12 to 15 at the bottom, where
    # glyph 7 has its bit 7 lit
    # shellcheck disable=SC2046
    actual=$(pixels sheet.png $(cell_pixel 16 7 0 7) $(cell_pixel 16 7 2 7) $(cell_pixel 16 7 12 7) \
        $(cell_pixel 16 7 12 6) $(cell_pixel 16 6 12 7))
    [ "$actual" = "$(printf '%s\n' "$DROPPED" "$INK" "$LOST" "$DROPPED" "$DROPPED")" ] ||
        { echo "$actual"; return 1; }
    # fonts of other glyphs cannot be compared
    cp sheet.png before.png
    run_sheet --compare fx/psf2-w6.psf fx/psf2-w8.psf sheet.png
    expect 1 "cellfit-sheet: fx/psf2-w8.psf: 8 wide, the old font 6: not the same width\n"
    same_bytes before.png sheet.png
}

@test "--compare --scale holds a font cellfit-psf scaled and cut against the font it was made from, as against the same font written uncut" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    local font scale uncut height lost
    # font; scale; the scaled font's height, written uncut; the cut's height and alignment
    while IFS='|' read -r font scale uncut height align; do
        "$CELLFIT_PSF" -q -f --scale "$scale" "$font" uncut.psf "$uncut" || return 1
        "$CELLFIT_PSF" -q -f --scale "$scale" ${align:+-a "$align"} "$font" cut.psf.gz "$height" || return 1
        for how in "" "${align:+-a $align}"; do
            # shellcheck disable=SC2086
            run_sheet $how --compare --scale "$scale" "$font" cut.psf.gz scaled.png
            [ "$status" -eq 0 ] || { cat stderr; return 1; }
            lost=$(sed 's/^cellfit-sheet: scaled.png: //' stderr)
            # shellcheck disable=SC2086
            run_sheet $how --compare uncut.psf cut.psf.gz uncut.png
            expect 0 "cellfit-sheet: uncut.png: $lost\n" || { echo "$font by $scale"; return 1; }
            same_bytes uncut.png scaled.png || { echo "$font by $scale"; return 1; }
            # shellcheck disable=SC2086
            run_sheet -t $how --compare --scale "$scale" "$font" cut.psf.gz
            cp stdout scaled.txt
            sed "s|from $font|from uncut.psf|" stderr >scaled-stderr
            # shellcheck disable=SC2086
            run_sheet -t $how --compare uncut.psf cut.psf.gz
            same_bytes scaled.txt stdout && diff scaled-stderr stderr || { echo "$font by $scale, text"; return 1; }
        done
    done <<CASES
fx/psf1-256-table.psf|2|32|30|
fx/psf1-256-table.psf|2|32|28|least-loss
fx/psf2-w8.psf|3x2|32|30|bottom
fx/psf2-least-loss.psf|2|32|36|
CASES
    # the loss is that of the cut, as cellfit-psf said it, Terminus 16 doubled and cut to 30
    require "console fonts (console-setup-linux)" test -f /usr/share/consolefonts/Lat15-Terminus16.psf.gz || return 1
    "$CELLFIT_PSF" -q --scale 2 Lat15-Terminus16 big30.psf.gz 30
    run_sheet --compare --scale 2 Lat15-Terminus16 big30.psf.gz c.png
    expect 0 "cellfit-sheet: c.png: 84 lit pixels lost in 10 glyphs, lined up where the fewest pixels differ: as --align top does\n"
    # fonts of other widths: what to give, where a scale of the old font would do
    run_sheet --compare Lat15-Terminus16 big30.psf.gz c.png
    expect 1 "cellfit-sheet: big30.psf.gz: 16 wide, the old font 8: --scale 2 holds it against the old font scaled\n"
    run_sheet --compare --scale 3 Lat15-Terminus16 big30.psf.gz c.png
    expect 1 "cellfit-sheet: big30.psf.gz: 16 wide, the old font scaled 24: not the same width\n"
    run_sheet -t --compare fx/psf2-w12.psf fx/psf2-w8.psf
    expect 1 "cellfit-sheet: fx/psf2-w8.psf: 8 wide, the old font 12: not the same width\n"
    # of other glyph counts
    run_sheet --compare fx/psf2-w9.psf fx/psf2-w8.psf c.png
    expect 1 "cellfit-sheet: fx/psf2-w8.psf: 256 glyphs, the old font 512: not the same glyphs\n"
}

@test "--compare says the lining it found: of offsets that differ as little, top, center, bottom, then the nearest center" {
    # A font of glyph 0 lit in the lines listed (8 pixels each), every other glyph blank:
    # held against one lit line, an old font of two lit lines differs by 8 pixels at the two
    # offsets that match the line to one of them, by 24 at every other.
    one_glyph() {
        python3 -c '
import sys
height, lit = int(sys.argv[1]), [int(line) for line in sys.argv[2].split(",") if line]
sys.stdout.buffer.write(bytes(0xFF if r in lit else 0 for r in range(height)) + bytes(255 * height))' "$@"
    }
    # the sample font cut by one line at the bottom and by one at the top, to 15 lines
    "$CELLFIT" "$SAMPLE" top15.font 15 </dev/null 2>/dev/null
    python3 -c '
import sys
font = open(sys.argv[1], "rb").read()
sys.stdout.buffer.write(b"".join(font[g * 16 + 1:g * 16 + 16] for g in range(256)))' "$SAMPLE" >bottom15.font
    frame_lost="2048 lit pixels lost in 256 glyphs"
    # old (lines:lit lines, or a file); new; what is lost; the lining said (- for none)
    while IFS='|' read -r old new lost lining; do
        for font in "$old" "$new"; do
            [[ $font != *:* ]] || one_glyph "${font%%:*}" "${font#*:}" >"$font.font"
        done
        [[ $old == *:* ]] && old=$old.font
        [[ $new == *:* ]] && new=$new.font
        run_sheet --compare "$old" "$new" sheet.png
        if [ "$lining" = - ]; then
            expect 0 "cellfit-sheet: sheet.png: $lost\n"
        else
            expect 0 "cellfit-sheet: sheet.png: $lost, lined up where the fewest pixels differ: $lining\n"
        fi || { echo "$old against $new"; return 1; }
        rm -f -- *:*.font
    done <<CASES
16:0,1|14:0|8 lit pixels lost in 1 glyph|as --align top does
16:0,2|14:0|8 lit pixels lost in 1 glyph|as --align top does
16:1,2|14:0|8 lit pixels lost in 1 glyph|as --align center does
16:2,3|12:0|8 lit pixels lost in 1 glyph|as --align center does
16:1,4|12:0|8 lit pixels lost in 1 glyph|as --align bottom does
16:1,3|12:0|8 lit pixels lost in 1 glyph|with 1 line cut at the top
16:1,4|10:0|8 lit pixels lost in 1 glyph|with 4 lines cut at the top
16:|13:|no lit pixel lost|as --align top does
14:0|16:0,1|no lit pixel lost|as --align top does
14:0|16:0,2|no lit pixel lost|as --align top does
14:0|16:1,2|no lit pixel lost|as --align center does
14:0|18:1,3|no lit pixel lost|with 1 line added at the top
13:|16:|no lit pixel lost|as --align top does
$SAMPLE|top15.font|$frame_lost|as --align top does
$SAMPLE|bottom15.font|$frame_lost|as --align bottom does
top15.font|$SAMPLE|no lit pixel lost|as --align top does
16:0,1|16:0|8 lit pixels lost in 1 glyph|-
16:0|16:0|no lit pixel lost|-
$SAMPLE|$SAMPLE|no lit pixel lost|-
CASES
    # of one height, the fonts are not lined up, and no --align is told wrong
    one_glyph 16 0,1 >two.font
    one_glyph 16 0 >one.font
    for align in top bottom center least-loss; do
        run_sheet -a "$align" --compare two.font one.font sheet.png
        expect 0 "cellfit-sheet: sheet.png: 8 lit pixels lost in 1 glyph\n" || { echo "$align"; return 1; }
    done
}

@test "the glyph numbers stand in hex along the top and the left" {
    run_sheet "$SAMPLE" sheet.png
    expect 0 ""
    [ "$(png_pixels sheet.png)" = "$((401 + LABEL_LEFT)) $((785 + LABEL_TOP))" ]
    LABEL="60 60 60"
    # a digit is 3 x 5 bits of 2 x 2 pixels. Over column 0 (cells 25 pixels wide from x = 36)
    # a 0 stands at x = 46 to 51, y = 4 to 13: lit all round, its middle column dark but at
    # its top and bottom; over column 1 a 1, whose top left is paper and middle lit
    actual=$(png_pixels sheet.png 46 4  50 4  48 8  48 12  46 12  71 4  73 4  73 8)
    [ "$actual" = "$(printf '%s\n' "$LABEL" "$LABEL" "$PAPER" "$LABEL" "$LABEL" "$PAPER" "$LABEL" "$LABEL")" ] ||
        { echo "$actual"; return 1; }
    # left of the second row (cells 49 high from y = 16): "10", right-aligned before the
    # grid, vertically centred: its 1 at x = 18 to 23, its 0 at 26 to 31, y = 85 to 94
    actual=$(png_pixels sheet.png 20 85  18 85  26 85  28 89  31 94)
    [ "$actual" = "$(printf '%s\n' "$LABEL" "$PAPER" "$LABEL" "$PAPER" "$LABEL")" ] ||
        { echo "$actual"; return 1; }
    # the margins are paper elsewhere, and the grid starts at (36, 16)
    [ "$(png_pixels sheet.png 0 0  35 15  2 20  36 16)" = "$(printf '%s\n' "$PAPER" "$PAPER" "$PAPER" "$GRID")" ]
}

@test "every label stands at its exact pixels: each column's digit centred over its cell, each row's number before it" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    for font in "$SAMPLE" fx/psf2-w6.psf fx/psf2-w9.psf fx/psf2-w12.psf fx/psf2-w33.psf fx/psf1-512.psf; do
        run_sheet "$font" sheet.png
        [ "$status" -eq 0 ] || { cat stderr; return 1; }
        # Where each label must stand, worked out from the layout (a grid from x = 36,
        # y = 16; cells of 3 pixels a bit and one of grid line; digits of 3 x 5 bits of 2 x 2
        # pixels, a gap of 2 between them): every label pixel lies in its digit's box,
        # every box holds some, and the column digits' shapes are those of the same digits
        # in the row numbers.
        python3 - "$SOURCE_DIR/tests" sheet.png "$font" <<'PY' || { echo "$font"; return 1; }
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_png
import psffont

data = open(sys.argv[3], "rb").read()
if data[:2] == b"\x36\x04" or data[:4] == b"\x72\xb5\x4a\x86":
    _, glyphs, width, height, _ = psffont.read_psf(data)
else:
    glyphs, width, height = 256, 8, len(data) // 256
_, _, rows = read_png(sys.argv[2])
LABEL = (60, 60, 60)
def lit(x, y):
    return tuple(rows[y][x * 3:x * 3 + 3]) == LABEL
column_pitch, row_pitch = 3 * width + 1, 3 * height + 1
row_count = (glyphs + 15) // 16
# each box: (left, top, digit); a digit is 6 x 10 pixels
boxes = []
for column in range(16):
    boxes.append((36 + column * column_pitch + 1 + (column_pitch - 1 - 6) // 2, 4, column))
for row in range(row_count):
    number = "%02X" % (row * 16)
    top = 16 + row * row_pitch + 1 + (row_pitch - 1 - 10) // 2
    left = 36 - 4 - len(number) * 8 + 2
    boxes += [(left + 8 * i, top, int(digit, 16)) for i, digit in enumerate(number)]
inside = set()
shapes = {}
for left, top, digit in boxes:
    shape = tuple(lit(left + x, top + y) for y in range(10) for x in range(6))
    if not any(shape):
        sys.exit(f"no label pixel in the box of {digit:X} at ({left}, {top})")
    if shapes.setdefault(digit, shape) != shape:
        sys.exit(f"the {digit:X} at ({left}, {top}) is drawn otherwise than the first {digit:X}")
    inside.update((left + x, top + y) for y in range(10) for x in range(6))
# the margins: above the grid, and left of it
margin = [(x, y) for y in range(16) for x in range(len(rows[0]) // 3)]
margin += [(x, y) for y in range(16, len(rows)) for x in range(36)]
stray = [(x, y) for x, y in margin if lit(x, y) and (x, y) not in inside]
if stray:
    sys.exit(f"label pixels outside every digit's box, the first at {stray[0]}")
if len(shapes) != 16 or len(set(shapes.values())) != 16:
    sys.exit("not 16 different digits")
PY
    done
}

# tiny.font: a headerless font of 3 lines whose glyph 0 is 80 00 80 and glyph 0x41 (A) is
# ff 81 ff, all the others blank.
tiny_font() {
    python3 -c '
import sys
font = bytearray(256 * 3)
font[0:3] = b"\x80\x00\x80"
font[0x41 * 3:0x41 * 3 + 3] = b"\xff\x81\xff"
sys.stdout.buffer.write(font)' >tiny.font
}

# raised.font: tiny.font at 4 lines, each glyph cut by one line at the top and padded by two
# at the bottom, so that glyph 0x41, ff 81 ff, is 81 ff 00 00.
raised_font() {
    python3 -c '
import sys
font = bytearray(open("tiny.font", "rb").read())
out = bytearray(256 * 4)
for g in range(256):
    out[g * 4:g * 4 + 2] = font[g * 3 + 1:g * 3 + 3]
sys.stdout.buffer.write(out)' >raised.font
}

@test "--text draws the glyphs with half blocks, numbered in hex, as many to a row as fit" {
    tiny_font
    # 30 columns hold a row number and two cells of 8 and a space: rows of 2, 128 of them,
    # each two lines of text (3 scan lines, the fourth blank), under the column numbers
    status=0
    COLUMNS=30 "$CELLFIT_SHEET" --text tiny.font >text 2>stderr || status=$?
    [ "$status" -eq 0 ] && [ ! -s stderr ] || { cat stderr; return 1; }
    [ "$(wc -l <text)" -eq 257 ]
    printf '%s\n' "   0        1" "00 ▀" "   ▀" "02" "" >expected
    head -n 5 text | diff expected - || return 1
    # glyph 0x41 is in the row of 0x40, in its second column
    [ "$(sed -n "$((1 + 0x40 + 1))p;$((1 + 0x40 + 2))p" text)" = "$(printf '40          █▀▀▀▀▀▀█\n            ▀▀▀▀▀▀▀▀')" ]
    # wider terminals take more, a power of two: 80 columns 8, 200 columns 16
    COLUMNS=80 "$CELLFIT_SHEET" -t tiny.font | head -n 1 | grep -qx '   0        1        2        3        4        5        6        7'
    [ "$(COLUMNS=200 "$CELLFIT_SHEET" -t tiny.font | wc -l)" -eq $((1 + 16 * 2)) ]
    # a PSF font, gzipped, of another width: the same reasons for bad input as for pictures
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    gzip -c fx/psf2-w6.psf >w6.gz
    COLUMNS=80 "$CELLFIT_SHEET" -t w6.gz >w6.text
    [ "$(wc -l <w6.text)" -eq $((1 + 256 / 8 * 6)) ]
    run_sheet -t fx/psf2-short-table.psf
    expect 1 "cellfit-sheet: fx/psf2-short-table.psf: truncated Unicode table\n"
}

@test "--sample draws a text in the font: through its Unicode table, or byte for byte" {
    tiny_font
    # two cells a row at 16 columns; a line end ends its row, or makes an empty one. The
    # rows' scan lines follow one another, 3 to a row: row 0's last shares a text line with
    # the empty row's first, and the last row begins a text line of its own again
    status=0
    COLUMNS=16 "$CELLFIT_SHEET" --sample $'AA\n\nA' tiny.font >text 2>stderr || status=$?
    [ "$status" -eq 0 ] && [ ! -s stderr ] || { cat stderr; return 1; }
    printf '%s\n' "█▀▀▀▀▀▀██▀▀▀▀▀▀█" "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀" "" "█▀▀▀▀▀▀█" "▀▀▀▀▀▀▀▀" | diff - text
    # a PSF font's table: its glyph 1 is "!", glyph 3 also U+0403; U+4E2D it lacks, and it
    # has no replacement glyph (U+FFFD), so that one is drawn blank and told
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    COLUMNS=80 "$CELLFIT_SHEET" --sample '!Ѓ中' fx/psf2-w8.psf >text 2>stderr
    [ "$(cat stderr)" = "cellfit-sheet: fx/psf2-w8.psf: no glyph for U+4E2D; drawn blank" ]
    python3 "$SOURCE_DIR/tests/psffont.py" glyphs fx/psf2-w8.psf | sed -n '3p;5p' >glyphs
    python3 - glyphs text <<'PY'
import sys
rows = [bytes.fromhex(line) for line in open(sys.argv[1]).read().split()]
text = open(sys.argv[2], encoding="utf-8").read().split("\n")[:-1]
def half(top, bottom):
    return " ▀▄█"[top + 2 * bottom]
expected = []
for pair in range(8):
    line = ""
    for glyph in rows:
        for bit in range(8):
            line += half(glyph[2 * pair] >> (7 - bit) & 1, glyph[2 * pair + 1] >> (7 - bit) & 1)
    expected.append(line.rstrip())
assert text == expected, (text, expected)
PY
    # bytes that are no UTF-8 character, an overlong U+0000, a surrogate, past U+10FFFF, a
    # character cut short, are drawn as the replacement glyph, which these fonts lack, and
    # told, never as the character they would have been, even where setfont reads the table
    # to give that one a glyph (glyph 1 of the utf8 fixtures)
    while IFS='|' read -r font sample said; do
        printf -v sample "$sample"
        COLUMNS=80 "$CELLFIT_SHEET" --sample "$sample" "fx/$font.psf" >text 2>stderr
        [ "$(cat stderr)" = "cellfit-sheet: fx/$font.psf: $said; drawn blank" ] ||
            { echo "[$sample]"; cat stderr; return 1; }
        [ -z "$(tr -d ' \n' <text)" ] || { echo "[$sample]"; cat text; return 1; }
    done <<'CASES'
psf2-w8|\xe0\x80\x80|3 bytes of the sample are no UTF-8 character
psf2-w8|\xed\xa0\x80|3 bytes of the sample are no UTF-8 character
psf2-w8|\xf4\x90\x80\x80|4 bytes of the sample are no UTF-8 character
psf2-w8|\xc3|1 byte of the sample is no UTF-8 character
psf2-utf8-surrogate|\xed\xa0\x80|3 bytes of the sample are no UTF-8 character
psf2-utf8-past-max|\xf4\x90\x80\x80|4 bytes of the sample are no UTF-8 character
psf2-utf8-overlong|\xc1\xa1|2 bytes of the sample are no UTF-8 character
CASES
    # where the font has a replacement glyph (U+FFFD, glyph 5 here), each is drawn as it
    python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import psffont
sys.stdout.buffer.write(psffont.with_entry(psffont.psf2(table=True), 5, "\uFFFD".encode()))' \
        "$SOURCE_DIR/tests" >replacing.psf
    COLUMNS=80 "$CELLFIT_SHEET" --sample $'\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!' replacing.psf >replaced.text
    COLUMNS=80 "$CELLFIT_SHEET" --sample $'\xe0\x80\x80!' replacing.psf >text 2>stderr
    [ "$(cat stderr)" = "cellfit-sheet: replacing.psf: 3 bytes of the sample are no UTF-8 character; drawn as its replacement glyph" ]
    cmp replaced.text text
    # without a table, a byte is the glyph of its number, of those the font has: of 250, 0xF9
    # is the last, and from 0xFA on it has none: each is told, and drawn blank
    python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import psffont
sys.stdout.buffer.write(psffont.psf2(glyphs=250, width=8, height=16))' "$SOURCE_DIR/tests" >few.psf
    COLUMNS=80 "$CELLFIT_SHEET" --sample $'\xf9' few.psf >last.text 2>stderr
    [ ! -s stderr ] && [ -s last.text ] || { cat stderr; return 1; }
    while IFS='|' read -r sample said; do
        printf -v sample "$sample"
        status=0
        COLUMNS=80 "$CELLFIT_SHEET" --sample "$sample" few.psf >text 2>stderr || status=$?
        [ "$status" -eq 0 ] && [ "$(cat stderr)" = "cellfit-sheet: few.psf: no glyph for $said; drawn blank" ] ||
            { echo "[$said]"; cat stderr; return 1; }
        # the glyphs it has drawn, and blank cells for the others
        if [[ $sample == $'\xf9'* ]]; then cmp last.text text; else [ -z "$(tr -d ' \n' <text)" ]; fi ||
            { echo "[$said]"; cat text; return 1; }
    done <<'CASES'
\xf9\xfa|U+00FA
\xfa|U+00FA
\xfb\xfa|U+00FB U+00FA
\xff|U+00FF
CASES
}

@test "--sample shows scan lines continuously from one line of text to the next, at every height" {
    # a headerless font of every height from 1 to 32 whose A is a stroke through every line:
    # three lines of A, at 8 columns one to a row, are 3 x height scan lines in as many
    # text lines as they fill, every one of them the stroke, but for a last half line
    for height in $(seq 1 32); do
        python3 -c "import sys; sys.stdout.buffer.write(bytes(0x18 if g == 0x41 else 0 for g in range(256) for _ in range($height)))" >"tall-$height.font"
        COLUMNS=8 "$CELLFIT_SHEET" --sample $'A\nA\nA' "tall-$height.font" >text 2>stderr ||
            { cat stderr; return 1; }
        scan=$((3 * height))
        for _ in $(seq $((scan / 2))); do echo "   ██"; done >expected
        [ $((scan % 2)) -eq 0 ] || echo "   ▀▀" >>expected
        diff expected text || { echo "at $height lines"; return 1; }
    done
}

@test "--sample of │ on three lines in default8x9, of 9 lines, is one stroke without a gap" {
    font=/usr/share/consolefonts/default8x9.psf.gz
    require "default8x9 (console-setup-linux)" test -f "$font" || return 1
    COLUMNS=8 "$CELLFIT_SHEET" --sample "$(printf '│\n│\n│')" "$font" >text 2>stderr || { cat stderr; return 1; }
    # 27 scan lines: 13 text lines of the stroke, and the last scan line alone
    { for _ in $(seq 13); do echo "   ██"; done; echo "   ▀▀"; } | diff - text
}

@test "--compare --text marks what was lost: red with colour, shades without" {
    tiny_font
    raised_font
    # compared as top-aligned: glyph 0x41's line 0 (ff) against 81, line 1 (81) against ff,
    # line 2 (ff) against 00: lost are 6 pixels of line 0 and all 8 of line 2; glyph 0's two
    # pixels, in lines 0 and 2, are lost too
    COLUMNS=30 "$CELLFIT_SHEET" -t -a top --color=never --compare tiny.font raised.font >never 2>stderr
    [ "$(head -n 1 stderr)" = "cellfit-sheet: raised.font: 16 lit pixels lost in 2 glyphs from tiny.font" ]
    [ "$(sed -n "$((1 + 0x40 + 1))p;$((1 + 0x40 + 2))p" never)" = "$(printf '40          █▓▓▓▓▓▓█\n            ░░░░░░░░')" ]
    COLUMNS=30 "$CELLFIT_SHEET" -qt -a top --color=always -c tiny.font raised.font >always
    red=$'\e[31m' paper=$'\e[41m' plain=$'\e[0m'
    line=$(sed -n "$((1 + 0x40 + 1))p" always)
    [ "$line" = "40          █${paper}▄${plain}${paper}▄${plain}${paper}▄${plain}${paper}▄${plain}${paper}▄${plain}${paper}▄${plain}█" ]
    [ "$(sed -n "$((1 + 0x40 + 2))p" always)" = "            $(printf "${red}▀${plain}%.0s" 1 2 3 4 5 6 7 8)" ]
    # auto: no colour where standard output is no terminal; the same as never
    COLUMNS=30 "$CELLFIT_SHEET" -qt -a top -c tiny.font raised.font | cmp - never
    COLUMNS=30 "$CELLFIT_SHEET" -qt -a top --color -c tiny.font raised.font | cmp - always
}

@test "--text on a real terminal: its width, colour where it is one, and NO_COLOR heard" {
    require tmux command -v tmux
    tiny_font
    raised_font
    # a terminal 40 columns wide, new for each run, that keeps what it showed
    for colour in on off; do
        environment=""
        [ "$colour" = on ] || environment="NO_COLOR=1"
        socket=$BASE/tmux-$colour
        tmux -S "$socket" -f /dev/null new-session -d -x 40 -y 60 \
            "env -u COLUMNS $environment '$CELLFIT_SHEET' -qt -c tiny.font raised.font; sleep 30" ||
            return 1
        tmux -S "$socket" set-option -g history-limit 1000
        for _ in $(seq 50); do
            tmux -S "$socket" capture-pane -e -p -S -400 -t 0 >"pane-$colour"
            grep -q '^F0' "pane-$colour" && break
            sleep 0.1
        done
        tmux -S "$socket" kill-server
    done
    # 40 columns, the terminal's own: four cells of 8 a row beside row numbers of the two
    # digits they need (3 + 4 x 9 = 39; eight would take 75), so glyph 0x41 is the second
    # cell of the row of 0x40
    grep -q '^40 ' pane-on && grep -q '^40 ' pane-off || { cat pane-on; return 1; }
    [ "$(grep -c '^   0        1        2        3$' pane-on)" -eq 1 ] || { grep '^   0' pane-on; return 1; }
    # the lost pixels in red where the terminal is one, and no colour with NO_COLOR
    grep -A1 '^40 ' pane-on | grep -q $'\e\\[31m' || { cat -v pane-on | grep -A1 '^40'; return 1; }
    ! grep -q $'\e\\[3[0-9]m\|\e\\[4[0-9]m' pane-off || { cat -v pane-off | grep -A1 '^40'; return 1; }
    grep -A1 '^40 ' pane-off | grep -q '░░░░░░░░'
}

@test "--text fits its rows to the columns, beside row numbers as wide as they need" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    # 256 glyphs take row numbers of two digits, 512 of three; a row of n cells of 8 takes
    # 9n characters beside them, and the most that fit, a power of two, are drawn
    while read -r font columns cells; do
        COLUMNS=$columns "$CELLFIT_SHEET" -t "$font" >text || return 1
        python3 - text "$columns" "$cells" <<'PY' || { echo "$font at $columns"; return 1; }
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]
columns, cells = int(sys.argv[2]), int(sys.argv[3])
assert max(len(line) for line in lines) <= columns, max(len(line) for line in lines)
assert len(lines[0].split()) == cells, lines[0]
PY
    done <<CASES
fx/psf1-256.psf 39 4
fx/psf1-256.psf 38 2
fx/psf1-512.psf 40 4
fx/psf1-512.psf 39 2
fx/psf1-256.psf 75 8
fx/psf1-256.psf 74 4
CASES
}

@test "--text into a pipe takes the width of the terminal the user sees, before COLUMNS" {
    require tmux command -v tmux
    tiny_font
    # 200 columns, standard output a pipe into cat, COLUMNS unset as bash leaves it: 16 cells
    # of 8 a row, from standard error's terminal
    socket=$BASE/tmux-pipe
    tmux -S "$socket" -f /dev/null new-session -d -x 200 -y 60 \
        "env -u COLUMNS '$CELLFIT_SHEET' -t tiny.font | cat; sleep 30" || return 1
    tmux -S "$socket" set-option -g history-limit 1000
    for _ in $(seq 50); do
        tmux -S "$socket" capture-pane -p -S -400 -t 0 >pane
        grep -q '^F0' pane && break
        sleep 0.1
    done
    tmux -S "$socket" kill-server
    grep -q '^   0        1 .*  F$' pane || { head -3 pane; return 1; }
    # with no terminal anywhere, COLUMNS is heard
    COLUMNS=30 setsid "$CELLFIT_SHEET" -t tiny.font </dev/null 2>/dev/null | head -1 >header
    [ "$(cat header)" = "   0        1" ] || { cat header; return 1; }
}

@test "--text takes its width from standard output's terminal, standard error's, the controlling one, COLUMNS, or 80" {
    tiny_font
    # Each source of a width its own pseudo-terminal of so many columns (0: one that does not
    # know its width), or none; the command in a session of its own, with the last as its
    # controlling terminal. Prints the first line drawn, the column numbers.
    cat >widths.py <<'PY'
import fcntl, os, pty, struct, subprocess, sys, termios, threading
out_kind, err_kind, tty_kind, columns = sys.argv[1:5]
command = sys.argv[5:]

def terminal(kind):
    leader, follower = pty.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 24, int(kind[4:]), 0, 0))
    return leader, follower

def drain(handle, into):
    while True:
        try:
            data = os.read(handle, 65536)
        except OSError:  # EIO: the last of the terminal's users has gone
            break
        if not data:
            break
        into.append(data)

environment = dict(os.environ)
environment.pop("COLUMNS", None)
if columns != "unset":
    environment["COLUMNS"] = columns
ends = {}
for stream, kind in (("out", out_kind), ("err", err_kind), ("tty", tty_kind)):
    if kind.startswith("pty:"):
        ends[stream] = terminal(kind)
controlling = ends["tty"][1] if "tty" in ends else None

def take_terminal():
    if controlling is not None:
        fcntl.ioctl(controlling, termios.TIOCSCTTY, 0)

run = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                       stdout=ends["out"][1] if "out" in ends else subprocess.PIPE,
                       stderr=ends["err"][1] if "err" in ends else subprocess.PIPE,
                       env=environment, start_new_session=True, preexec_fn=take_terminal)
shown = {}
threads = []
for stream, handle in (("out", ends["out"][0] if "out" in ends else run.stdout.fileno()),
                       ("err", ends["err"][0] if "err" in ends else run.stderr.fileno()),
                       ("tty", ends["tty"][0] if "tty" in ends else None)):
    if handle is None:
        continue
    shown[stream] = []
    threads.append(threading.Thread(target=drain, args=(handle, shown[stream])))
    threads[-1].start()
for _, follower in ends.values():
    os.close(follower)
status = run.wait(timeout=20)
for thread in threads:
    thread.join(timeout=20)
error = b"".join(shown["err"]).decode()
if status != 0 or error:
    sys.exit(f"status {status}: {error}")
print(b"".join(shown["out"]).decode().replace("\r\n", "\n").split("\n")[0])
PY
    # standard output; standard error; the controlling terminal; COLUMNS; glyphs to a row,
    # the most of a power of two that fit beside row numbers of two digits (3 + 9 each):
    # 1 in 20 columns, 2 in 30, 4 in 40, 8 in 80 or 100, 16 in 200, 64 in 1024, the most.
    # COLUMNS is decimal digits alone, or it is not heard: "30abc" is no width
    while IFS='|' read -r out err tty columns cells; do
        python3 widths.py "$out" "$err" "$tty" "$columns" "$CELLFIT_SHEET" -t tiny.font >header ||
            { echo "$out $err $tty [$columns]"; return 1; }
        [ "$(wc -w <header)" -eq "$cells" ] ||
            { echo "$out $err $tty [$columns]: $(cat header)"; return 1; }
    done <<'CASES'
pty:40|pty:30|pty:200|20|4
pty:0|pty:30|pty:200|20|2
pipe|pty:30|pty:200|20|2
pipe|pty:0|pty:200|20|16
pipe|pipe|pty:200|20|16
pipe|pipe|pty:100|200|8
pty:100|pipe|none|200|8
pipe|pty:100|none|200|8
pipe|pipe|pty:0|20|1
pipe|pipe|none|20|1
pipe|pipe|none|30|2
pipe|pipe|none|0|8
pipe|pipe|none|unset|8
pipe|pipe|none||8
pipe|pipe|none|abc|8
pipe|pipe|none|-30|8
pipe|pipe|none|30abc|8
pipe|pipe|none|+30|8
pipe|pipe|none|0030|2
pipe|pipe|none|5000|64
pipe|pipe|none|99999999999999999999999|64
pty:5000|pipe|none|unset|64
CASES
}

@test "--scale draws a font as cellfit-psf --scale writes it: the picture, --text and --sample" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    for font in fx/psf2-w8.psf fx/psf1-256-table.psf fx/psf2-w12.psf; do
        for scale in 2 3x1 1x3 8x2; do
            read -r _ width height < <(python3 "$SOURCE_DIR/tests/psffont.py" glyphs "$font" 2>/dev/null | head -1)
            [ $((width * ${scale%x*})) -le 64 ] || continue
            "$CELLFIT_PSF" -qf --scale "$scale" "$font" scaled.psf $((height * ${scale#*x})) </dev/null
            run_sheet --scale "$scale" "$font" direct.png
            expect 0 "" || return 1
            run_sheet scaled.psf written.png
            cmp direct.png written.png || { echo "$font by $scale"; return 1; }
            COLUMNS=200 "$CELLFIT_SHEET" -t --scale "$scale" "$font" >direct.text
            COLUMNS=200 "$CELLFIT_SHEET" -t scaled.psf >written.text
            cmp direct.text written.text || { echo "$font by $scale, text"; return 1; }
            COLUMNS=200 "$CELLFIT_SHEET" --sample '!#$' --scale "$scale" "$font" >direct.text
            COLUMNS=200 "$CELLFIT_SHEET" --sample '!#$' scaled.psf >written.text
            cmp direct.text written.text || { echo "$font by $scale, sample"; return 1; }
            [ -s direct.text ] || return 1
        done
    done
    # the largest, 64x128: 16 columns of cells 3 pixels a bit, and grid lines
    run_sheet --scale 8 fx/psf1-256-table.psf big.png
    expect 0 "" && [ "$(pixels big.png)" = "3089 6161" ] || return 1
    # the headerless sample font, 8x16, doubled
    run_sheet --scale 2 "$SAMPLE" sheet.png
    expect 0 "" && [ "$(pixels sheet.png)" = "785 1553" ] || return 1
    # glyph 0's frame, its top left pixel now a block of 2 x 2 bits, each 3 x 3 pixels; the
    # pixel inside the corner that the font had blank, now in the block, and the next one out
    [ "$(pixels sheet.png 1 1 6 6 7 7)" = "$(printf '%s\n' "$INK" "$INK" "$PAPER")" ]
    # past 64x128 is refused, and no picture made
    run_sheet --scale 3 fx/psf2-w32.psf past.png
    expect 1 "cellfit-sheet: fx/psf2-w32.psf: scaled by 3x3 it would be 96x24, past 64x128\n"
    [ ! -e past.png ] || return 1
    run_sheet -t --scale 1x8 fx/psf2-w16.psf
    expect 1 "cellfit-sheet: fx/psf2-w16.psf: scaled by 1x8 it would be 16x256, past 64x128\n"
}

@test "--redraw draws a font as cellfit-psf --redraw writes it: the picture, --text, --sample, and the old font of --compare" {
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    for font in fx/psf2-w8.psf fx/psf1-256-table.psf fx/psf1-box-drawing.psf "$SAMPLE"; do
        for cell in 12x24 16x32 20 6x12; do
            "$CELLFIT_PSF" -qf --redraw "$font" redrawn.psf "$cell" </dev/null
            run_sheet --redraw "$cell" "$font" direct.png
            expect 0 "" || return 1
            run_sheet redrawn.psf written.png
            cmp direct.png written.png || { echo "$font to $cell"; return 1; }
            COLUMNS=200 "$CELLFIT_SHEET" -t --redraw "$cell" "$font" >direct.text
            COLUMNS=200 "$CELLFIT_SHEET" -t redrawn.psf >written.text
            cmp direct.text written.text || { echo "$font to $cell, text"; return 1; }
            COLUMNS=200 "$CELLFIT_SHEET" --sample '!#$' --redraw "$cell" "$font" >direct.text
            COLUMNS=200 "$CELLFIT_SHEET" --sample '!#$' redrawn.psf >written.text
            cmp direct.text written.text || { echo "$font to $cell, sample"; return 1; }
            [ -s direct.text ] || return 1
            # held against the font it was made from, redrawn, it lost nothing
            run_sheet -q --redraw "$cell" --compare "$font" redrawn.psf compared.png
            expect 0 "" || return 1
            run_sheet --redraw "$cell" --compare "$font" redrawn.psf compared.png
            expect 0 "cellfit-sheet: compared.png: no lit pixel lost\n" || { echo "$font to $cell, compared"; return 1; }
        done
    done
    # and a font scaled by blocks, held against the same font redrawn, shows what it lost
    "$CELLFIT_PSF" -qf --scale 2 fx/psf1-box-drawing.psf blocky.psf 18 </dev/null
    run_sheet --redraw 16x18 --compare fx/psf1-box-drawing.psf blocky.psf compared.png
    [ "$status" -eq 0 ] && grep -q ': [1-9][0-9]* lit pixels\? lost in [1-9][0-9]* glyphs\?' stderr
}
