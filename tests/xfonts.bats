#!/usr/bin/env bats
# cellfit-psf and cellfit-sheet: X11's bitmap fonts, BDF and PCF, made console fonts,
# through the real binaries.

load helpers

MISC=/usr/share/fonts/X11/misc
CONSOLE=/usr/share/consolefonts
TRY="Try 'cellfit-psf --help'.\\n"

xfonts() {
    python3 "$SOURCE_DIR/tests/xfonts.py" "$@"
}

run_psf() {
    status=0
    "${runner[@]}" "$CELLFIT_PSF" "$@" </dev/null >stdout 2>stderr || status=$?
}

run_sheet() {
    status=0
    "$CELLFIT_SHEET" "$@" </dev/null >stdout 2>stderr || status=$?
}

# The small fixture, a BDF font of ISO 8859-2, 6x9: its glyphs' boxes and offsets differ.
small() {
    cp "$SOURCE_DIR/tests/xfonts/small.bdf" small.bdf
}

need_terminus() {
    require "Terminus for X and for the console (xfonts-terminus, console-setup-linux)" \
        test -f "$MISC/ter-u16n_unicode.pcf.gz" -a -f "$CONSOLE/Lat15-Terminus16.psf.gz"
}

need_bdftopcf() {
    require "bdftopcf (xfonts-utils)" command -v bdftopcf
}

SMALL_LINE='cellfit-psf: small.bdf: BDF font, 5 glyphs of 6x9 in ISO8859-2: made 256 glyphs in its order, 251 of them blank, with a Unicode table from its encoding\n'
SMALL_WARNING='cellfit-psf: small.bdf: warning: width 6; the text-mode console will refuse it (a framebuffer console loads it)\n'

@test "a BDF font keeps its order: each glyph where its box and offsets put it, past the cell's edges left out, and its table from its encoding" {
    small
    run_psf -q small.bdf small.psf 9
    expect 0 ""
    xfonts glyphs small.psf 32 65 103 161 162 >found
    diff - found <<'GLYPHS'
32
......
......
......
......
......
......
......
......
......
65
..#...
.#.#..
#...#.
#...#.
#####.
#...#.
#...#.
......
......
103
......
......
......
..###.
.#..#.
.#..#.
..###.
....#.
..##..
161
..##..
.#..#.
#....#
#....#
######
#....#
#....#
....#.
....##
162
....#.
....##
......
......
......
......
......
......
......
GLYPHS
    # ISO 8859-2's code points of the bytes it has a glyph for, and none for the others
    xfonts table small.psf | grep ' U+' >found
    diff - found <<'TABLE'
32 U+0020
65 U+0041
103 U+0067
161 U+0104
162 U+02D8
TABLE
}

@test "a one-byte font of xfonts-base keeps its order, its table what iconv makes of each byte it has" {
    require "misc-fixed for X (xfonts-base)" test -f "$MISC/10x20-ISO8859-2.pcf.gz"
    run_psf -q "$MISC/10x20-ISO8859-2.pcf.gz" fixed.psf 20
    expect 0 ""
    xfonts table fixed.psf | grep ' U+' >found
    while read -r index code; do
        [ "$(printf "\\x$(printf %02x "$index")" | iconv -f ISO-8859-2 -t UTF-32BE | od -An -tx1 | tr -d ' ')" = \
            "$(printf '%08x' "0x${code#U+}")" ] || { echo "glyph $index: $code"; return 1; }
    done <found
    [ "$(wc -l <found)" -eq 191 ]
}

@test "-i names an X font's form, its charset and packing, and the console font it makes" {
    small
    run_psf -i small.bdf
    expect 0 "$SMALL_LINE" 'cellfit-psf: small.bdf: line drawing: by the Unicode table, 0 glyphs extended as it grows by a line at each end\n' "$SMALL_WARNING"
    need_bdftopcf
    bdftopcf -o small.pcf small.bdf
    gzip -9n <small.pcf >small.pcf.gz
    run_psf -i --like "$SOURCE_DIR/tests/xfonts/like-4.psf" small.pcf.gz
    expect 0 "cellfit-psf: small.pcf.gz: PCF font, 5 glyphs of 6x9 in ISO8859-2, gzipped: made 4 glyphs like $SOURCE_DIR/tests/xfonts/like-4.psf, 1 of them blank, with its Unicode table\n" 'cellfit-psf: small.pcf.gz: line drawing: by the Unicode table, 0 glyphs extended as it grows by a line at each end\n' "${SMALL_WARNING//small.bdf/small.pcf.gz}" 'cellfit-psf: small.pcf.gz: warning: 4 glyphs; the console will pad them to 256\n'
}

@test "BDF and PCF of one font give the same bytes, the PCF in every padding, scan unit and order bdftopcf writes" {
    need_bdftopcf
    small
    run_psf -q small.bdf expected.psf 9
    for pad in 1 2 4; do
        for unit in 1 2 4; do
            for order in "-m -M" "-m -L" "-l -M" "-l -L"; do
                bdftopcf -p$pad -u$unit $order -o small.pcf small.bdf
                rm -f out.psf
                run_psf -q small.pcf out.psf 9
                # units wider than a row's padding, the bytes of each reversed, lay no rows out
                if [ "$unit" -gt "$pad" ] && [ "$order" = "-m -L" -o "$order" = "-l -M" ]; then
                    expect 1 "cellfit-psf: small.pcf: malformed PCF font: scan units, their bytes reversed, wider than the rows' padding\n" &&
                        [ ! -e out.psf ] || { echo "-p$pad -u$unit $order"; return 1; }
                    continue
                fi
                expect 0 "" && same_bytes expected.psf out.psf || { echo "-p$pad -u$unit $order"; return 1; }
            done
        done
    done
}

@test "xfonts-base's PCF and the BDF pcf2bdf makes of it give the same bytes" {
    require "pcf2bdf and misc-fixed (xfonts-base)" test -x /usr/bin/pcf2bdf -a -f "$MISC/10x20-ISO8859-1.pcf.gz"
    zcat "$MISC/10x20-ISO8859-1.pcf.gz" | pcf2bdf >fixed.bdf
    run_psf -q "$MISC/10x20-ISO8859-1.pcf.gz" pcf.psf 20
    expect 0 ""
    run_psf -q fixed.bdf bdf.psf 20
    expect 0 ""
    same_bytes pcf.psf bdf.psf
}

@test "Terminus for X made like each console Terminus of its size is that font glyph for glyph, but for the glyphs it lacks, counted and blank" {
    need_terminus
    for size in 12:12x6 14:14 16:16 18:18x10 20:20x10 22:22x11 24:24x12 28:28x14 32:32x16; do
        for weight in n: b:Bold; do
            for set in Lat15 Lat2 Uni2 CyrSlav Greek; do
                console=$CONSOLE/$set-Terminus${weight#*:}${size#*:}.psf.gz
                x=$MISC/ter-u${size%%:*}${weight%%:*}_unicode.pcf.gz
                [ -f "$console" ] && [ -f "$x" ] || continue
                run_psf -f --like "$console" "$x" made.psf "${size%%:*}"
                blank=$(sed -n 's/.*, \([0-9]*\) of them blank, .*/\1/p' stderr)
                [ "$status" -eq 0 ] && [ "$(xfonts like made.psf "$console")" = "$blank" ] ||
                    { echo "$x like $console"; cat stderr; return 1; }
                checked=$((${checked:-0} + 1))
            done
        done
    done
    [ "$checked" -ge 60 ]
}

@test "the height change of an X font is that of the PSF font it becomes, scaled or not" {
    need_terminus
    x=$MISC/ter-u16n_unicode.pcf.gz
    run_psf -q --like Lat15-Terminus16 "$x" same.psf 16
    expect 0 ""
    for case in "20" "12" "-a least-loss 14" "--scale 2 36" "-a center --scale 1x2 30"; do
        set -- $case
        run_psf -q -f --like Lat15-Terminus16 "${@:1:$#-1}" "$x" fromx.psf "${@: -1}"
        expect 0 "" || return 1
        run_psf -q -f "${@:1:$#-1}" same.psf frompsf.psf "${@: -1}"
        expect 0 "" || return 1
        same_bytes frompsf.psf fromx.psf || { echo "$case"; return 1; }
    done
}

@test "an X font packed by each packing is read as it is plain" {
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    small
    run_psf -q small.bdf expected.psf 9
    for packing in "gzip gz gzipped" "bzip2 bz2 bzip2-packed" "xz xz xz-packed" "zstd zst zstd-packed"; do
        set -- $packing
        $1 -c small.bdf >"small.bdf.$2"
        run_psf -f "small.bdf.$2" out.psf 9
        line=${SMALL_LINE//small.bdf:/small.bdf.$2:}
        expect 0 "${line/ISO8859-2:/ISO8859-2, $3:}" "${SMALL_WARNING//small.bdf/out.psf}" 'cellfit-psf: out.psf: written, 256 glyphs of 6x9\n' &&
            same_bytes expected.psf out.psf || { echo "$1"; return 1; }
    done
}

# bdf LINES...: small.bdf with the lines given, as sed commands, changed.
bdf() {
    sed "$@" "$SOURCE_DIR/tests/xfonts/small.bdf" >bad.bdf
}

@test "each font that is no console font is refused with its reason, in one line, and nothing written" {
    while IFS='|' read -r change reason; do
        bdf -e "$change"
        run_psf bad.bdf out.psf 9
        expect 1 "cellfit-psf: bad.bdf: $reason\n" && [ ! -e out.psf ] || { echo "$change"; return 1; }
    done <<'CASES'
s/^DWIDTH 6 0$/DWIDTH 7 0/;T;:a;n;ba|BDF font of glyphs 7 and 6 pixels wide: a console font's glyphs are all one width
s/^DWIDTH 6 0$/DWIDTH 65 0/|BDF font 65 pixels wide: a console font is at most 64
s/^DWIDTH 6 0$/DWIDTH 0 0/|BDF font whose glyphs advance by no pixel
s/^FONT_DESCENT 2$/FONT_DESCENT 122/|BDF font 129 scan lines high: a console font has at most 128
s/^FONT_ASCENT 7$/FONT_ASCENT 1/|BDF font 3 scan lines high: a console font has at least 4
s/^ENCODING 32$/ENCODING -1/;s/^ENCODING 65$/ENCODING -1/;s/^ENCODING 103$/ENCODING -1/;s/^ENCODING 16[12]$/ENCODING -1/|BDF font without a glyph of any code
s/^BBX 5 7 0 0$/BBX 5 7 0/|malformed BDF font: line 25: BBX needs a width, a height and two offsets
s/^BBX 5 7 0 0$/BBX -5 7 0 0/|malformed BDF font: line 25: BBX needs a width, a height and two offsets
s/^BBX 5 7 0 0$/BBX 5 99999999999 0 0/|malformed BDF font: line 25: BBX needs a width, a height and two offsets
s/^88$/8/|malformed BDF font: line 29: a row of fewer hex digits than its glyph is wide
s/^F8$/FG/|malformed BDF font: line 31: a row that is not hex digits
s/^CHARS 6$/CHARS 7/|malformed BDF font: line 84: CHARS counts other than the glyphs there are
s/^CHARS 6$/CHARS/|malformed BDF font: line 13: CHARS needs the count of glyphs
/^ENDFONT$/d|malformed BDF font: line 83: the font ends before ENDFONT
/^ENDPROPERTIES$/d|malformed BDF font: line 83: the font ends before ENDPROPERTIES
/^ENCODING 65$/d|malformed BDF font: line 25: a glyph without its ENCODING or BBX
/^BITMAP$/d|malformed BDF font: line 19: a glyph without BITMAP
/^ENDCHAR$/d|malformed BDF font: line 20: ENDCHAR expected after a glyph's rows
s/^FONT_ASCENT 7$/FONT_ASCENT x/|malformed BDF font: line 8: its value is no number of the font's size
/^FONT_ASCENT/d;/^FONTBOUNDINGBOX/d|malformed BDF font: neither FONT_ASCENT and FONT_DESCENT nor FONTBOUNDINGBOX
s/^CHARSET_ENCODING "2"$/CHARSET_ENCODING "99"/;s/^ENCODING 65$/ENCODING 300/|an X font in ISO8859-99, an encoding this program has no table for (it knows ISO10646 and ISO8859-1 to -11 and -13 to -16, KOI8-R, KOI8-U, Microsoft-CP1251, Paratype-PT154 and ISO646.1991-IRV)
CASES
}

@test "an X font over 4 MiB is refused as any font is, plain or packed, and nothing written" {
    small
    { head -n 2 small.bdf; yes 'COMMENT padding past the bound a font file is read to' | head -n 80000; tail -n +3 small.bdf; } >big.bdf
    gzip -c big.bdf >big.bdf.gz
    for font in big.bdf big.bdf.gz; do
        run_psf "$font" out.psf 9
        expect 1 "cellfit-psf: $font: bigger than 4 MiB, packed or unpacked\n" && [ ! -e out.psf ] || return 1
    done
}

@test "a PCF font cut short anywhere, or with a table moved past its end, is refused in one line" {
    need_bdftopcf
    small
    bdftopcf -o small.pcf small.bdf
    # cut amid each table it reads: properties, metrics, bitmaps and encodings
    cuts=$(python3 -c 'import struct; d=open("small.pcf","rb").read()
for i in range(struct.unpack("<I", d[4:8])[0]):
    kind, _, size, offset = struct.unpack("<4I", d[8 + 16 * i:24 + 16 * i])
    if kind in (1, 4, 8, 32): print(offset + 2, offset + size // 2, offset + size - 1)')
    for cut in 4 7 20 $cuts; do
        head -c "$cut" small.pcf >cut.pcf
        run_psf cut.pcf out.psf 9
        [ "$status" -eq 1 ] && [ "$(wc -l <stderr)" -eq 1 ] && grep -q '^cellfit-psf: cut.pcf: malformed PCF font: ' stderr &&
            [ ! -e out.psf ] || { echo "cut at $cut"; cat stderr; return 1; }
    done
    # the first table's offset moved past the file's end
    python3 -c 'import sys; d=bytearray(open("small.pcf","rb").read()); d[20:24]=(len(d)+8).to_bytes(4,"little"); open("moved.pcf","wb").write(d)'
    run_psf moved.pcf out.psf 9
    expect 1 'cellfit-psf: moved.pcf: malformed PCF font: a table outside the file\n'
}

@test "a Unicode font without --like is a usage error that asks for it, and --like takes only a PSF font with a table" {
    need_terminus
    x=$MISC/ter-u16n_unicode.pcf.gz
    for arguments in "$x out.psf 16" "-i $x"; do
        run_psf $arguments
        expect 2 "cellfit-psf: $x: an X font of codes past 255 (Unicode): choose its glyphs with --like CONSOLEFONT\n$TRY" && [ ! -e out.psf ] || return 1
    done
    small
    cp "$SOURCE_DIR/tests/xfonts/like-4.psf" like.psf
    python3 -c 'import sys; d=bytearray(open("like.psf","rb").read()); d[12]=0; d=d[:32+4*9*1]; open("no-table.psf","wb").write(d)'
    run_psf --like no-table.psf "$x" out.psf 16
    expect 1 'cellfit-psf: no-table.psf: no Unicode table: --like takes a font that has one\n'
    run_psf --like small.bdf "$x" out.psf 16
    expect 1 'cellfit-psf: small.bdf: no console font with a Unicode table, which --like takes\n'
    [ ! -e out.psf ]
}

@test "cellfit-sheet draws an X font as the console font it becomes: picture, text, sample and comparison" {
    need_terminus
    x=$MISC/ter-u16n_unicode.pcf.gz
    run_psf -q --like Uni2-Terminus16 "$x" made.psf 16
    run_psf -q made.psf made-14.psf 14
    for mode in "" "-t" "-t --sample Ωmega" "--compare made-14.psf" "-t --compare made-14.psf"; do
        picture=sheet.png
        case $mode in -t*) picture= ;; esac
        if [[ $mode == *--compare* ]]; then
            run_sheet ${mode% *} "$x" made-14.psf ${picture:+x.png} --like Uni2-Terminus16
            cp stdout x.out && cp stderr x.err
            run_sheet ${mode% *} made.psf made-14.psf ${picture:+psf.png}
        else
            run_sheet $mode --like Uni2-Terminus16 "$x" ${picture:+x.png}
            cp stdout x.out && cp stderr x.err
            run_sheet $mode made.psf ${picture:+psf.png}
        fi
        sed "s|$x|made.psf|g; s|x.png|psf.png|" x.err | cmp - stderr && cmp x.out stdout || { echo "$mode"; return 1; }
        [ -z "$picture" ] || same_bytes psf.png x.png || { echo "$mode"; return 1; }
    done
}
