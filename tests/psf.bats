#!/usr/bin/env bats
# cellfit-psf: PSF fonts, gzipped or not, through the real binary.

load helpers


psffont() {
    python3 "$SOURCE_DIR/tests/psffont.py" "$@"
}

# The fixtures, made fresh in $BASE/fx, with their manifest.
make_fixtures() {
    psffont make "$BASE/fx"
    FX=$BASE/fx
}

run_psf() {
    status=0
    "${runner[@]}" "$CELLFIT_PSF" "$@" <"${answers:-/dev/null}" >stdout 2>stderr || status=$?
}

# report NAME VERSION GLYPHS WIDTH HEIGHT TABLE [", gzipped"]: the line about an input font.
report() {
    local table="no Unicode table"
    [ "$6" = 1 ] && table="with a Unicode table"
    local glyphs=glyphs
    [ "$3" != 1 ] || glyphs=glyph
    printf 'cellfit-psf: %s: PSF%s font, %s %s of %sx%s, %s%s\\n' "$1" "$2" "$3" "$glyphs" "$4" "$5" \
        "$table" "${7:-}"
}

# written NAME GLYPHS WIDTH HEIGHT [", gzipped"] [LOSS]: the line about a font written.
written() {
    local glyphs=glyphs
    [ "$2" != 1 ] || glyphs=glyph
    printf 'cellfit-psf: %s: written, %s %s of %sx%s%s%s\\n' "$1" "$2" "$glyphs" "$3" "$4" "${5:-}" \
        "${6:-}"
}

# warnings FILE NAME HEIGHT and loss FILE HEIGHT ALIGN: what the oracle says they are, the
# warnings' line ends written \n, as expect takes them.
warnings() {
    psffont warnings "$@" | sed 's/$/\\n/' | tr -d '\n'
}
loss() {
    psffont loss "$@"
}

USAGE='usage: cellfit-psf [-fqhV] [-a top|bottom|center|least-loss] [--no-extend]\n                   [--scale N|XxY] [--like FONT] [-8|-14|-16]\n                   infile outfile height\n       cellfit-psf [-fqhV] [-a top|bottom|center|least-loss] [--no-extend]\n                   [--weight thin|scaled|drawn] [--like FONT] [-8|-14|-16]\n                   --redraw infile outfile WIDTHxHEIGHT|height\n       cellfit-psf [-q] [--scale N|XxY] [--screen WxH] [--like FONT]\n                   [-8|-14|-16] -i font\n'
TRY="Try 'cellfit-psf --help'.\\n"

@test "options: help and version on standard output, a wrong command line one line and status 2" {
    make_fixtures
    help_lines=$(printf "$USAGE" && "$CELLFIT_PSF" --help | tail -n +9)
    fx=$FX/psf1-256.psf
    # arguments; status; standard output (help, version or nothing); standard error
    option_cases run_psf "$help_lines" "cellfit-psf (Cellfit) $(project_version)" out.psf <<CASES
;2;;cellfit-psf: missing infile operand\n$TRY
a;2;;cellfit-psf: missing outfile operand\n$TRY
a b;2;;cellfit-psf: missing height operand\n$TRY
a b 8 extra;2;;cellfit-psf: extra operand 'extra'\n$TRY
-x a b 8;2;;cellfit-psf: invalid option -- 'x'\n$TRY
--nope a b 8;2;;cellfit-psf: unrecognized option '--nope'\n$TRY
--nope=3 a b 8;2;;cellfit-psf: unrecognized option '--nope=3'\n$TRY
-a;2;;cellfit-psf: option requires an argument -- 'a'\n$TRY
a b 8 --align;2;;cellfit-psf: option '--align' requires an argument\n$TRY
--force=yes a b 8;2;;cellfit-psf: option '--force' doesn't allow an argument\n$TRY
-i;2;;cellfit-psf: missing font operand\n$TRY
-i a b;2;;cellfit-psf: extra operand 'b'\n$TRY
-i -f $fx;2;;cellfit-psf: --info writes nothing: --align and --force are of no use with it\n$TRY
-h;0;help;
--help;0;help;
-h a b 8;0;help;
-V;0;version;
--version;0;version;
--scale 9 $fx out.psf 14;2;;cellfit-psf: 9: --scale must be N or XxY, each from 1 to 8\n$TRY
--scale 0 $fx out.psf 14;2;;cellfit-psf: 0: --scale must be N or XxY, each from 1 to 8\n$TRY
--scale=2x9 $fx out.psf 14;2;;cellfit-psf: 2x9: --scale must be N or XxY, each from 1 to 8\n$TRY
--scale 2x $fx out.psf 14;2;;cellfit-psf: 2x: --scale must be N or XxY, each from 1 to 8\n$TRY
--scale x2 $fx out.psf 14;2;;cellfit-psf: x2: --scale must be N or XxY, each from 1 to 8\n$TRY
--scale 22 $fx out.psf 14;2;;cellfit-psf: 22: --scale must be N or XxY, each from 1 to 8\n$TRY
--scale 2x2x2 $fx out.psf 14;2;;cellfit-psf: 2x2x2: --scale must be N or XxY, each from 1 to 8\n$TRY
--scale '' $fx out.psf 14;2;;cellfit-psf: '': --scale must be N or XxY, each from 1 to 8\n$TRY
$fx out.psf 14 --scale;2;;cellfit-psf: option '--scale' requires an argument\n$TRY
-q --scale 8x1 $fx out.psf 14;0;;
-q --scale 1x8 $fx out.psf 128;0;;
-i --scale 2 $fx;0;;$(report "$fx" 1 256 8 16 0)cellfit-psf: $fx: scaled 2x2: PSF2 font, 256 glyphs of 16x32\n$(drawing_line "$fx" none)cellfit-psf: $fx: warning: width 16; the text-mode console will refuse it (a framebuffer console loads it)\n
--align=middle $fx out.psf 14;2;;cellfit-psf: middle: alignment must be top, bottom, center or least-loss\n$TRY
-a center missing out.psf 129;1;;cellfit-psf: 129: new height must be from 4 to 128 scan lines\n
-q $fx out.psf 14;0;;
$fx out.psf 14 -q;0;;
$fx -q out.psf 14;0;;
--quiet $FX/psf2-w6.psf out.psf 4;0;;
-q ./missing out.psf 14;1;;cellfit-psf: ./missing: No such file or directory\n
-qa least-loss -- $fx out.psf 14;0;;
-q -- $fx out.psf 14 -f;2;;cellfit-psf: extra operand '-f'\n$TRY
$fx out.psf -9;2;;cellfit-psf: invalid option -- '9'\n$TRY
$fx out.psf -8;2;;cellfit-psf: missing height operand\n$TRY
-i $fx;0;;$(report "$fx" 1 256 8 16 0)$(drawing_line "$fx" none)
--redraw --scale 2 $fx out.psf 12x24;2;;cellfit-psf: --redraw draws the font anew from its own pixels: --scale is of no use with it\n$TRY
-i --redraw $fx;2;;cellfit-psf: --info writes nothing: --redraw is of no use with it\n$TRY
--weight thin $fx out.psf 14;2;;cellfit-psf: --weight needs --redraw: it tells how thick redrawn strokes are\n$TRY
--redraw --weight bold $fx out.psf 12x24;2;;cellfit-psf: bold: --weight must be thin, scaled or drawn\n$TRY
--redraw $fx out.psf;2;;cellfit-psf: missing cell operand\n$TRY
--redraw $fx out.psf 12by24;1;;cellfit-psf: 12by24: not a cell: give WIDTHxHEIGHT, or a height to keep the width\n
--redraw $fx out.psf 65x24;1;;cellfit-psf: 65x24: a font is redrawn in a cell from 4x4 to 64x128\n
--redraw $fx out.psf 12x129;1;;cellfit-psf: 12x129: a font is redrawn in a cell from 4x4 to 64x128\n
--redraw $fx out.psf 3x24;1;;cellfit-psf: 3x24: a font is redrawn in a cell from 4x4 to 64x128\n
--redraw $fx out.psf 3;1;;cellfit-psf: 3: a font is redrawn in a cell from 4x4 to 64x128\n
-q --redraw --weight=scaled $fx out.psf 12x24;0;;
--redraw $fx out.psf 12x24;0;;$(report "$fx" 1 256 8 16 0)cellfit-psf: $fx: redrawn from 8x16: PSF2 font, 256 glyphs of 12x24\ncellfit-psf: out.psf: warning: width 12; the text-mode console will refuse it (a framebuffer console loads it)\n$(written out.psf 256 12 24)
-qi $FX/psf2-w6.psf;0;;$(warnings "$FX/psf2-w6.psf" "$FX/psf2-w6.psf" 4)
--info $FX/psf2-w33.psf;0;;$(report "$FX/psf2-w33.psf" 2 256 33 8 0)$(drawing_line "$FX/psf2-w33.psf" none)$(warnings "$FX/psf2-w33.psf" "$FX/psf2-w33.psf" 4)
CASES
    # the help fits the 80 columns of the console it is for
    ! "$CELLFIT_PSF" --help | grep -q '.\{80\}' || { echo "help wider than 79 columns"; return 1; }
    # every option the help names is taken
    for option in --align --force --info --no-extend --quiet --redraw --scale --screen --weight --help --version -a -f -i -q -h -V; do
        grep -qe " $option" <<<"$help_lines" || { echo "help lacks $option"; return 1; }
    done
}

@test "a height is digits, or WIDTHxHEIGHT with the font's width; anything else is refused" {
    make_fixtures
    printf 'old' >existing
    # as coreutils shows an operand: quoted where empty or holding what is no plain character
    quoted() {
        case $1 in
        '' | *[!A-Za-z0-9%+,./:@_{}~#-]*) printf "'%s'" "$1" ;;
        *) printf '%s' "$1" ;;
        esac
    }
    not_height="not a height: give a number of scan lines from 4 to 128, or WIDTHxHEIGHT with the font's width"
    # height; status; what is said after the input's report (- for nothing, when it is
    # refused before the font is read)
    while IFS='|' read -r height code said; do
        rm -f out.psf
        run_psf -f -- "$FX/psf2-w8.psf" out.psf "$height"
        if [ "$code" = 0 ]; then
            expect 0 "$(report "$FX/psf2-w8.psf" 2 256 8 16 1)" "$(warnings "$FX/psf2-w8.psf" out.psf "$said")" \
                "$(written out.psf 256 8 "$said" "" "$(loss "$FX/psf2-w8.psf" "$said" default)")" || return 1
            [ "$said" != 14 ] || same_bytes "$FX/psf2-w8.at14" out.psf || return 1
        elif [ "$code" = 1- ]; then
            expect 1 "cellfit-psf: $(quoted "$height"): $said\n" || return 1
        else
            expect 1 "$(report "$FX/psf2-w8.psf" 2 256 8 16 1)" "cellfit-psf: $height: $said\n" || return 1
        fi
        [ "$code" = 0 ] || [ ! -e out.psf ] || return 1
    done <<CASES
14|0|14
014|0|14
8x14|0|14
08x14|0|14
4|0|4
32|0|32
33|0|33
128|0|128
8x128|0|128
16x14|1|the font is 8 pixels wide, not 16
9x28|1|the font is 8 pixels wide, not 9
4x14|1|the font is 8 pixels wide, not 4
28x8|1|the font is 8 pixels wide, not 28; the width comes first: 8x28
3x8|1|the font is 8 pixels wide, not 3
4x8|1|the font is 8 pixels wide, not 4; the width comes first: 8x4
32x8|1|the font is 8 pixels wide, not 32; the width comes first: 8x32
28x9|1|the font is 8 pixels wide, not 28
33x8|1|the font is 8 pixels wide, not 33; the width comes first: 8x33
128x8|1|the font is 8 pixels wide, not 128; the width comes first: 8x128
129x8|1|the font is 8 pixels wide, not 129
8x129|1-|new height must be from 4 to 128 scan lines
129|1-|new height must be from 4 to 128 scan lines
3|1-|new height must be from 4 to 128 scan lines
99999999999999999999|1-|new height must be from 4 to 128 scan lines
18446744073709551630|1-|new height must be from 4 to 128 scan lines
8x18446744073709551630|1-|new height must be from 4 to 128 scan lines
018446744073709551624x14|1|the font is 8 pixels wide, not 18446744073709551624
14.5|1-|$not_height
8px|1-|$not_height
+8|1-|$not_height
-8|1-|$not_height
 14|1-|$not_height
14 |1-|$not_height
8x|1-|$not_height
x14|1-|$not_height
0x14|1-|$not_height
8x14x2|1-|$not_height
|1-|$not_height
CASES
    [ "$(cat existing)" = old ]
}

@test "every fixture font is converted to 4, 14, 32, 64 and 128 scan lines as the oracle says" {
    make_fixtures
    count=0
    while IFS=$'\t' read -r name verdict version glyphs width height table; do
        [ "$verdict" = ok ] || continue
        for new in 4 14 32 64 128; do
            rm -f out.psf
            run_psf "$FX/$name.psf" out.psf "$new"
            expect 0 "$(report "$FX/$name.psf" "$version" "$glyphs" "$width" "$height" "$table")" \
                "$(warnings "$FX/$name.psf" out.psf "$new")" \
                "$(written out.psf "$glyphs" "$width" "$new" "" "$(loss "$FX/$name.psf" "$new" default)")" ||
                { echo "$name at $new"; return 1; }
            same_bytes "$FX/$name.at$new" out.psf || { echo "$name at $new"; return 1; }
        done
        count=$((count + 1))
    done <"$FX/manifest.tsv"
    [ "$count" -ge 20 ]
}

@test "bad input gets one line, status 1, and no output file" {
    make_fixtures
    printf 'old' >existing
    head -c $((5 << 20)) /dev/zero | gzip -c >bomb.gz
    head -c $(((4 << 20) + 1)) /dev/zero >huge
    gzip -c "$FX/psf2-w8.psf" >font.gz
    head -c 300 font.gz >truncated.gz
    # a byte in the middle of the packed data turned
    python3 -c 'import sys; d = bytearray(open(sys.argv[1], "rb").read()); d[len(d) // 2] ^= 0x55; sys.stdout.buffer.write(d)' font.gz >corrupt.gz
    # a whole member, and the next cut short after its magic
    { cat font.gz; printf '\x1f\x8b'; } >member-cut.gz
    # a header cut short after a method that is not deflate, which gzip refuses at once
    printf '\x1f\x8b\x00' >method-cut.gz
    { cat font.gz; printf '\x1f\x8b\x00'; } >member-method-cut.gz
    # the reader's reasons, but for an empty file, which the command tells as such
    cases=$(awk -F'\t' '$2 == "bad" { print "fx/" $1 ".psf|" ($1 == "empty" ? "empty file, not a font" : $3) }' \
        "$FX/manifest.tsv")
    cases+=$'\n'"bomb.gz|bigger than 4 MiB, packed or unpacked"
    cases+=$'\n'"huge|bigger than 4 MiB, packed or unpacked"
    psffont large 4mib-and-1-packed packed-past.gz
    psffont large 4mib-and-1-unpacked unpacked-past.gz
    [ "$(stat -c %s packed-past.gz)" -eq $(((4 << 20) + 1)) ] || return 1
    [ "$(gzip -dc unpacked-past.gz | wc -c)" -eq $(((4 << 20) + 1)) ] || return 1
    cases+=$'\n'"packed-past.gz|bigger than 4 MiB, packed or unpacked"
    cases+=$'\n'"unpacked-past.gz|bigger than 4 MiB, packed or unpacked"
    cases+=$'\n'"truncated.gz|truncated gzip data"
    cases+=$'\n'"corrupt.gz|corrupt gzip data"
    cases+=$'\n'"member-cut.gz|truncated gzip data"
    cases+=$'\n'"method-cut.gz|corrupt gzip data"
    cases+=$'\n'"member-method-cut.gz|corrupt gzip data"
    cases+=$'\n'"./missing|No such file or directory"
    cases+=$'\n'".|Is a directory"
    while IFS='|' read -r infile reason; do
        [[ $infile == fx/* ]] && infile=$BASE/$infile
        for outfile in new.psf existing; do
            run_psf "$infile" "$outfile" 14
            expect 1 "cellfit-psf: $infile: $reason\n" || return 1
        done
        [ ! -e new.psf ] || return 1
        [ "$(cat existing)" = old ] || return 1
    done <<<"$cases"
}

@test "a font packed by bzip2, xz or zstd is read as setfont reads it, whole or refused" {
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    make_fixtures
    printf 'old' >existing
    run_psf -q "$FX/psf2-w8.psf" expected.psf 14
    head -c $((5 << 20)) /dev/zero >zeros
    # kind|tool that packs; each packed whole, as two streams one after another, cut short,
    # a whole stream and the next cut short, with a byte turned, and as a bomb of 5 MiB;
    # bzip2 at each of its block sizes, 100 to 900 kB, which the fourth byte of its magic gives
    while IFS='|' read -r kind pack; do
        $pack <"$FX/psf2-w8.psf" >font.$kind
        [[ $pack != "bzip2 -"[1-9]c ]] || [ "$(head -c 4 font.$kind)" = "BZh${pack:7:1}" ] || return 1
        cat font.$kind font.$kind >two.$kind
        head -c 300 font.$kind >truncated.$kind
        { cat font.$kind; head -c 300 font.$kind; } >second-truncated.$kind
        python3 -c 'import sys; d = bytearray(open(sys.argv[1], "rb").read()); d[len(d) // 2] ^= 0x55; sys.stdout.buffer.write(d)' \
            font.$kind >corrupt.$kind
        $pack <zeros >bomb.$kind
        run_psf -qf font.$kind out.psf 14
        expect 0 "" && same_bytes expected.psf out.psf || { echo "$pack"; return 1; }
        run_psf -i font.$kind
        expect 0 "$(report font.$kind 2 256 8 16 1 ", $kind-packed")$(drawing_line font.$kind "by the Unicode table" 0)" ||
            return 1
        # two streams are two fonts one after the other: more than the font, as for gzip
        run_psf -i two.$kind
        [ "$status" -eq 0 ] && grep -q 'bytes after the end of the font' stderr || { cat stderr; return 1; }
        for bad in "truncated|truncated $kind data" "second-truncated|truncated $kind data" \
            "corrupt|corrupt $kind data" "bomb|bigger than 4 MiB, packed or unpacked"; do
            run_psf "${bad%%|*}.$kind" existing 14
            expect 1 "cellfit-psf: ${bad%%|*}.$kind: ${bad#*|}\n" || return 1
        done
        [ "$(cat existing)" = old ] || return 1
    done <<'KINDS'
bzip2|bzip2 -c
bzip2|bzip2 -1c
bzip2|bzip2 -2c
bzip2|bzip2 -3c
bzip2|bzip2 -4c
bzip2|bzip2 -5c
bzip2|bzip2 -6c
bzip2|bzip2 -7c
bzip2|bzip2 -8c
bzip2|bzip2 -9c
xz|xz -c
zstd|zstd -qc
KINDS
}

@test "bytes after a whole packed font are passed over as setfont passes them, with a warning" {
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    make_fixtures
    run_psf -q "$FX/psf2-w8.psf" expected.psf 14
    printf 'GARBAGE!' >garbage
    head -c 512 /dev/zero >zeros
    printf '\0\0\0' >three-zeros
    # each packing with other bytes after it: its tool writes out the whole font first, as
    # setfont, which reads what the tool writes, loads it; xz's own padding, zero bytes in
    # fours, is part of its data
    for pack in "gzip -9nc|gzip|gzipped" "bzip2 -c|bzip2|bzip2-packed" "xz -c|xz|xz-packed" \
        "zstd -qc|zstd|zstd-packed"; do
        IFS='|' read -r packer kind shown <<<"$pack"
        $packer <"$FX/psf2-w8.psf" >font.$kind
        for tail in "garbage|8 bytes" "zeros|512 bytes" "three-zeros|3 bytes"; do
            cat font.$kind "${tail%%|*}" >padded
            $kind -dc <padded 2>/dev/null | cmp - "$FX/psf2-w8.psf" || { echo "$kind's tool"; return 1; }
            warning="cellfit-psf: padded: warning: ${tail#*|} after the end of the $kind data ignored\n"
            [ "$kind|${tail%%|*}" != "xz|zeros" ] || warning=
            run_psf -i padded
            expect 0 "$(report padded 2 256 8 16 1 ", $shown")$(drawing_line padded "by the Unicode table" 0)$warning" ||
                { echo "$kind, ${tail%%|*}"; return 1; }
            run_psf -f padded out.psf 14
            [ "$status" -eq 0 ] && same_bytes expected.psf out.psf || return 1
            [ "$(grep -c warning stderr)" -eq "$([ -n "$warning" ] && echo 1 || echo 0)" ] || return 1
            run_psf -qf padded out.psf 14
            expect 0 "" || return 1
        done
    done
    # a sheet of it says the same
    cat font.gzip garbage >padded
    status=0
    "$CELLFIT_SHEET" padded sheet.png 2>stderr || status=$?
    expect 0 "cellfit-sheet: padded: warning: 8 bytes after the end of the gzip data ignored\n"
}

@test "pzstd's skippable frame is passed over, and xz data over the memory limit is refused as such" {
    require "zstd's pzstd" commands_here pzstd xz
    make_fixtures
    run_psf -q "$FX/psf2-w8.psf" expected.psf 14
    pzstd -qc <"$FX/psf2-w8.psf" >font.zst
    # pzstd's frame of its own first, which zstd -dc passes over
    [ "$(od -An -tx1 -N4 font.zst)" = " 50 2a 4d 18" ] || return 1
    zstd -dc <font.zst | cmp - "$FX/psf2-w8.psf"
    run_psf -qf font.zst out.psf 14
    expect 0 "" && same_bytes expected.psf out.psf || return 1
    # xz's tool reads it, with more memory than the limit this command sets itself
    xz -c --lzma2=dict=96MiB <"$FX/psf2-w8.psf" >big.xz
    xz -dc <big.xz | cmp - "$FX/psf2-w8.psf"
    run_psf -i big.xz
    expect 1 "cellfit-psf: big.xz: xz data that needs more than 80 MiB to unpack, more than cellfit-psf allows\n"
}

@test "zstd data that zstd's own tool refuses is refused as corrupt" {
    require "zstd" command -v zstd
    # a block of 13186 bytes in a frame whose window is 1664: more than a block may be; and
    # an empty frame that asks for a window of 768 MiB, more than the tool gives one
    printf '\x28\xb5\x2f\xfd\x00\x05\x13\x9c\x01\x00' >block.zst
    printf '\x28\xb5\x2f\xfd\x00\x9c\x01\x00\x00' >window.zst
    for frame in block.zst window.zst; do
        if zstd -dcq <$frame >/dev/null 2>&1; then return 1; fi
        run_psf -i $frame
        expect 1 "cellfit-psf: $frame: corrupt zstd data\n" || return 1
    done
}

@test "xz data with a check of a type liblzma does not know is refused as corrupt, as xz's own tool refuses it" {
    make_fixtures
    require "xz (xz-utils)" command -v xz
    # a whole font with a CRC-32 check, its type turned to 2 (reserved, of four bytes) in the
    # stream's header and footer, and their own CRCs made right
    xz -C crc32 -c "$FX/psf2-w8.psf" >crc32.xz
    python3 -c '
import struct, sys, zlib
d = bytearray(open(sys.argv[1], "rb").read())
d[7] = d[-3] = 2
d[8:12] = struct.pack("<I", zlib.crc32(bytes(d[6:8])))
d[-12:-8] = struct.pack("<I", zlib.crc32(bytes(d[-8:-2])))
sys.stdout.buffer.write(d)' crc32.xz >check2.xz
    if xz -dc check2.xz >/dev/null 2>&1; then echo "xz took it"; return 1; fi
    run_psf -i crc32.xz
    [ "$status" -eq 0 ] || return 1
    printf 'old' >existing
    run_psf -i check2.xz
    expect 1 "cellfit-psf: check2.xz: corrupt xz data\n" || return 1
    run_psf -f check2.xz existing 14
    expect 1 "cellfit-psf: check2.xz: corrupt xz data\n" && [ "$(cat existing)" = old ]
}

@test "a font of a packing whose library cannot be loaded is refused with the library's name" {
    need_tmpfs
    make_fixtures
    require "xz" command -v xz
    xz -c "$FX/psf2-w8.psf" >font.xz
    gzip -9nc "$FX/psf2-w8.psf" >font.gz
    # liblzma hidden by an empty directory over each place the loader looks, in a mount
    # namespace of the test's own; a gzipped font still loads, as zlib is linked
    cat >hide.sh <<'SH'
for dir in /lib /usr/lib /lib64 /usr/lib64 /lib/*-linux-gnu /usr/lib/*-linux-gnu; do
    for lib in "$dir"/liblzma.so.5*; do
        [ -e "$lib" ] && mount --bind /dev/null "$lib"
    done
done
"$1" -i font.xz
"$1" -q font.gz out.psf 14
SH
    status=0
    unshare -m sh hide.sh "$CELLFIT_PSF" </dev/null 2>stderr || status=$?
    [ "$(cat stderr)" = "cellfit-psf: font.xz: xz data, and liblzma.so.5, which unpacks it, cannot be loaded" ] ||
        { cat stderr; return 1; }
    [ "$status" -eq 0 ] && [ -s out.psf ]
}

@test "an outfile named for a packing whose library cannot be loaded is refused, and nothing is written" {
    need_tmpfs
    make_fixtures
    printf 'old' >existing
    # the three libraries hidden as above; each outfile refused before it is looked at,
    # a new one never made, an existing one neither asked about nor touched; .gz as before
    cat >hide.sh <<'SH'
for dir in /lib /usr/lib /lib64 /usr/lib64 /lib/*-linux-gnu /usr/lib/*-linux-gnu; do
    for lib in "$dir"/liblzma.so.5* "$dir"/libbz2.so.1.0* "$dir"/libzstd.so.1*; do
        [ -e "$lib" ] && mount --bind /dev/null "$lib"
    done
done
for out in new.psf.bz2 new.psf.xz new.psf.zst; do
    "$2" "$1" $out 14
    echo "status $?"
    cp existing existing.${out##*.}
    echo y | "$2" "$1" existing.${out##*.} 14
    echo "status $?"
done
"$2" -q "$1" new.psf.gz 14
echo "status $?"
SH
    unshare -m sh hide.sh "$FX/psf2-w8.psf" "$CELLFIT_PSF" </dev/null >stdout 2>&1
    heard=$(report "$FX/psf2-w8.psf" 2 256 8 16 1)
    expected=""
    for kind in "bz2 bzip2 libbz2.so.1.0" "xz xz liblzma.so.5" "zst zstd libzstd.so.1"; do
        set -- $kind
        for out in new.psf.$1 existing.$1; do
            expected+="$heard""cellfit-psf: $out: named for $2, and $3, which packs it, cannot be loaded\nstatus 1\n"
        done
    done
    expected+="status 0\n"
    diff <(printf "$expected") stdout || return 1
    [ "$(ls new.psf.*)" = new.psf.gz ] || return 1
    for kind in bz2 xz zst; do
        [ "$(cat existing.$kind)" = old ] || return 1
    done
}

@test "reading a plain or gzipped font loads no library of the other packings" {
    require "strace" command -v strace
    require "xz (xz-utils)" command -v xz
    make_fixtures
    gzip -9nc "$FX/psf2-w8.psf" >font.gz
    for font in "$FX/psf2-w8.psf" font.gz; do
        "${traced[@]}" -f -e trace=openat -o trace timeout 20 "$CELLFIT_PSF" -q "$font" out.psf 14 </dev/null
        if grep -E 'liblzma|libzstd|libbz2' trace; then return 1; fi
        rm out.psf
    done
    xz -c "$FX/psf2-w8.psf" >font.xz
    "${traced[@]}" -f -e trace=openat -o trace timeout 20 "$CELLFIT_PSF" -q font.xz out.psf 14 </dev/null
    grep -q 'liblzma.so.5' trace
}

@test "a height outside 4 to 128 is refused before the font is read, and no file is touched" {
    make_fixtures
    printf 'old' >existing
    for height in 129 3 0 abc -8 99999999999; do
        for infile in "$FX/psf1-256.psf" missing; do
            run_psf -- "$infile" existing "$height"
            [ "$status" -eq 1 ] && [ "$(wc -l <stderr)" -eq 1 ] && grep -q "^cellfit-psf: $height: " stderr ||
                { cat stderr; return 1; }
        done
    done
    [ "$(cat existing)" = old ]
}

@test "gzip: known by content, written for a .gz name, the same bytes every time" {
    make_fixtures
    gzip -9c "$FX/psf2-w9.psf" >packed.psf # no .gz in the name: the content tells
    run_psf packed.psf out.psf.gz 14
    expect 0 "$(report packed.psf 2 512 9 18 1 ", gzipped")" "$(warnings packed.psf out.psf.gz 14)" \
        "$(written out.psf.gz 512 9 14 ", gzipped" "$(loss packed.psf 14 default)")"
    gzip -dc out.psf.gz | cmp - "$FX/psf2-w9.at14"
    # no file name (flags 0) and no time stamp (0) in the gzip header
    [ "$(od -An -tx1 -j 3 -N 5 out.psf.gz | tr -d ' ')" = 0000000000 ]
    # the extra flags say best compression, as gzip -9n says (the system byte is zlib's own)
    [ "$(od -An -tx1 -j 8 -N 1 out.psf.gz | tr -d ' ')" = 02 ]
    mv out.psf.gz first.psf.gz
    sleep 1
    run_psf packed.psf out.psf.gz 14
    expect 0 "$(report packed.psf 2 512 9 18 1 ", gzipped")" "$(warnings packed.psf out.psf.gz 14)" \
        "$(written out.psf.gz 512 9 14 ", gzipped" "$(loss packed.psf 14 default)")"
    same_bytes first.psf.gz out.psf.gz
    # gzip joins members when files are packed one after the other; they are one font
    head -c 1000 "$FX/psf2-w8.psf" | gzip -c >joined
    tail -c +1001 "$FX/psf2-w8.psf" | gzip -c >>joined
    run_psf joined plain.psf 32
    expect 0 "$(report joined 2 256 8 16 1 ", gzipped")" "$(written plain.psf 256 8 32)"
    same_bytes "$FX/psf2-w8.at32" plain.psf
}

# setfont_loads FONT: what setfont loads from FONT, as it would into the console, on
# standard output: each program it starts to unpack the font, then the font operation it
# asks of the console, its glyphs in full. No console is touched: setfont is given a plain
# file of the test's own as its console, under strace, which fakes every ioctl (the
# keyboard's type a PC keyboard's, so that the file passes for a console). kbd 2.7.1's
# setfont asks the console's mode too, and loads only into text mode: a preloaded ioctl
# answers that one itself, text mode, and hands every other to the kernel, and so to strace.
setfont_loads() {
    : >console
    [ -f "$BASE/textmode.so" ] || {
        cat >"$BASE/textmode.cpp" <<'CPP'
#include <cstdarg>
#include <linux/kd.h>
#include <sys/syscall.h>
#include <unistd.h>
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    std::va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (request == KDGETMODE) {
        *static_cast<int*>(argument) = KD_TEXT;
        return 0;
    }
    return static_cast<int>(syscall(SYS_ioctl, fd, request, argument));
}
CPP
        c++ -shared -fPIC -o "$BASE/textmode.so" "$BASE/textmode.cpp" || return 1
    }
    "${traced[@]}" -f -qq -o setfont.trace -s 1048576 -e trace=ioctl,execve -E "LD_PRELOAD=$BASE/textmode.so" \
        -e inject=ioctl:retval=0:poke_exit=@arg3=02 setfont -C ./console "$1" </dev/null \
        >/dev/null 2>setfont.stderr || { cat setfont.stderr setfont.trace; return 1; }
    grep -o 'execve("[^"]*"' setfont.trace | grep -v '/setfont"$' | grep -v '/sh"$' | sed 's/^execve(//'
    grep -o 'KDFONTOP, {op=KD_FONT_OP_SET, .*' setfont.trace
}

@test "an outfile named .bz2, .xz or .zst is packed so, as its own tool packs it, and setfont loads it" {
    make_fixtures
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    require "strace" command -v strace
    require "setfont (kbd)" command -v setfont
    require "a C++ compiler" command -v c++
    fx=$FX/psf2-w8.psf
    lost=$(loss "$fx" 14 default)
    run_psf -q "$fx" plain.psf 14
    setfont_loads plain.psf >plain.loaded
    grep -q 'height=14, charcount=256, data="' plain.loaded || { cat plain.loaded; return 1; }
    # ending|kind|its tool, which unpacks it for setfont|the tool packing a file by default
    # (xz in one thread, as xz 5.4 does by default: in more, it writes blocks of its own)
    while IFS='|' read -r ending kind tool packing; do
        out=out.psf.$ending
        run_psf "$fx" "$out" 14
        expect 0 "$(report "$fx" 2 256 8 16 1)" "$(written "$out" 256 8 14 ", $kind-packed" "$lost")" ||
            return 1
        $tool -dc <"$out" | cmp - plain.psf || return 1
        $packing plain.psf >by-tool
        same_bytes by-tool "$out" || return 1
        # setfont unpacks it by its tool, as the name says, and loads the same glyphs
        setfont_loads "$out" >loaded
        { echo "\"/usr/bin/$tool\"" && cat plain.loaded; } | diff - loaded || return 1
        # the same bytes on every run
        mv "$out" first
        run_psf -q "$fx" "$out" 14
        same_bytes first "$out" || return 1
    done <<'KINDS'
bz2|bzip2|bzip2|bzip2 -c
xz|xz|xz|xz -T1 -c
zst|zstd|zstd|zstd -qc
KINDS
    # gzip as before, which setfont unpacks by gzip
    run_psf -q "$fx" out.psf.gz 14
    setfont_loads out.psf.gz >loaded
    { echo '"/usr/bin/gzip"' && cat plain.loaded; } | diff - loaded
}

@test "an existing output file: the question, then a whole replacement or nothing" {
    make_fixtures
    printf 'old font' >old.psf
    remember() { touch stdout stderr expected-stderr; before=$(listing); }
    while IFS='|' read -r answer outcome; do
        cp old.psf out.psf
        printf "$answer" >answer
        answers=answer
        remember
        run_psf "$FX/psf1-512.psf" out.psf 16
        if [ "$outcome" = yes ]; then
            expect 0 "$(report "$FX/psf1-512.psf" 1 512 8 14 0)" "${QUESTION/\%s/out.psf}" \
                "$(written out.psf 512 8 16 "" "$(loss "$FX/psf1-512.psf" 16 default)")" || return 1
            psffont resize "$FX/psf1-512.psf" 16 | cmp - out.psf || return 1
        else
            expect 1 "$(report "$FX/psf1-512.psf" 1 512 8 14 0)" "${QUESTION/\%s/out.psf}" \
                "cellfit-psf: out.psf: not replaced; -f replaces it without asking\n" || return 1
            same_bytes old.psf out.psf || return 1
        fi
        [ "$(listing)" = "$before" ] || { echo "left behind: $(listing)"; return 1; }
    done <<'CASES'
y\n|yes
maybe\n|yes
No, yes\n|no
n\n|no
|no
CASES
}

@test "a replacement that fails keeps the old file and leaves nothing" {
    need_strace
    make_fixtures
    printf 'old font' >old.psf
    cp old.psf out.psf
    echo y >answer
    answers=answer
    before=$(listing; printf '%s\n' expected-stderr stderr stdout | sort)
    runner=("${traced[@]}" -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO:when=1)
    run_psf "$FX/psf2-w12.psf" out.psf 8
    expect 1 "$(report "$FX/psf2-w12.psf" 2 256 12 24 1)" "$(warnings "$FX/psf2-w12.psf" out.psf 8)" \
        "${QUESTION/\%s/out.psf}" \
        "cellfit-psf: out.psf: Input/output error\n"
    same_bytes old.psf out.psf
    [ "$(listing | sort)" = "$(echo "$before" | sort -u)" ]
}

@test "a full file system keeps the old font" {
    need_tmpfs
    make_fixtures
    mkdir full
    printf 'old font' >old.psf
    echo y >answer
    status=0
    unshare -m sh -c 'mount -t tmpfs -o size=8k cellfit-test full && cp old.psf full/out.psf &&
        "$@"; echo $? >status; cmp old.psf full/out.psf && ls -A full >listing-after' sh \
        "$CELLFIT_PSF" "$FX/psf2-w16.psf" full/out.psf 32 <answer >stdout 2>stderr
    status=$(cat status)
    expect 1 "$(report "$FX/psf2-w16.psf" 2 512 16 32 1)" "$(warnings "$FX/psf2-w16.psf" full/out.psf 32)" \
        "${QUESTION/\%s/full/out.psf}" \
        "cellfit-psf: full/out.psf: No space left on device\n"
    [ "$(cat listing-after)" = out.psf ]
}

# glyph_count FILE: the glyph count in a PSF2 header, the file gzipped or not.
glyph_count() {
    gzip -dcf "$1" | od -An -tu4 -j 16 -N 4 | tr -d ' '
}

# elapsed_ms COMMAND...: runs it with its output thrown away, for 10 s at most, and prints
# how long it took
elapsed_ms() {
    local start end
    start=$(date +%s%N)
    timeout 10 "$@" >/dev/null 2>&1 </dev/null || return 1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

@test "a 4 KB font of glyphs millions of lines high is described and converted in well under a second" {
    # tall-shade: one glyph 8x4,194,268, ░ by its table, every line the same but the last;
    # tall-pc-layout: 256 glyphs of 16,383 lines, laid out as the PC code page, each glyph
    # one line but for its last. Finding a pattern or a stroke reads each line a few times.
    for kind in tall-shade tall-pc-layout; do
        psffont large "$kind" "$kind.gz"
        [ "$(stat -c %s "$kind.gz")" -lt 5000 ] || return 1
        for command in "-i $kind.gz" "-f $kind.gz out.psf 32" "-f -a center $kind.gz out.psf 32" \
            "-f -a least-loss $kind.gz out.psf 14"; do
            # shellcheck disable=SC2086 # the command line's words
            took=$(elapsed_ms "$CELLFIT_PSF" $command) || { echo "$command failed"; return 1; }
            [ "$took" -lt 500 ] || { echo "$command: $took ms"; return 1; }
        done
    done
    run_psf -i tall-shade.gz
    expect 0 "$(report tall-shade.gz 2 1 8 4194268 1 ", gzipped")cellfit-psf: tall-shade.gz: line drawing: by the Unicode table, 1 glyph extended as it grows by a line at each end\ncellfit-psf: tall-shade.gz: warning: height 4194268, over 128; setfont will refuse it\ncellfit-psf: tall-shade.gz: warning: 1 glyph; the console will pad it to 256\n"
}

@test "the limits at their exact values: 4 MiB in and out, packed or not" {
    # font (made at test time), new height, output name, and the reason it is refused (-
    # for none)
    while IFS='|' read -r kind height outfile reason; do
        [ -e "$kind" ] || psffont large "$kind" "$kind"
        rm -f "$outfile"
        glyphs=$(glyph_count "$kind")
        packed="" packing=""
        [[ $kind != 4mib-*packed ]] || packed=", gzipped"
        [[ $outfile != *.gz ]] || packing=", gzipped"
        width_height=$(gzip -dcf "$kind" | od -An -tu4 -j 24 -N 8 | awk '{ print $2 "x" $1 }')
        heard="cellfit-psf: $kind: PSF2 font, $glyphs glyphs of $width_height, no Unicode table$packed\n"
        heard+=$(warnings "$kind" "$outfile" "$height")
        run_psf "$kind" "$outfile" "$height"
        if [ "$reason" = - ]; then
            expect 0 "$heard" "$(written "$outfile" "$glyphs" "${width_height%x*}" "$height" "$packing" \
                "$(loss "$kind" "$height" default)")" || { echo "$kind"; return 1; }
            psffont resize "$kind" "$height" | cmp - <(gzip -dcf "$outfile") || { echo "$kind"; return 1; }
        else
            expect 1 "$heard" "cellfit-psf: $kind: $reason\n" || { echo "$kind"; return 1; }
            [ ! -e "$outfile" ] || return 1
        fi
    done <<'CASES'
4mib|4|out.psf|-
4mib-packed|4|out.psf|-
4mib-unpacked|4|out.psf|-
4mib-at-32|32|out.psf|-
4mib-at-32-and-1|32|out.psf|the new font would be bigger than 4 MiB
4mib-packed|16|out.psf.gz|-
4mib-random|16|out.psf.gz|the new font would be bigger than 4 MiB packed
CASES
    [ "$(stat -c %s 4mib)" -eq $((4 << 20)) ] && [ "$(stat -c %s 4mib-packed)" -eq $((4 << 20)) ]
    [ "$(stat -c %s 4mib-random)" -eq $((4 << 20)) ]
    # what it writes at the bounds, it reads back
    run_psf 4mib-at-32 exact.psf 32
    [ "$(stat -c %s exact.psf)" -eq $((4 << 20)) ]
    run_psf 4mib-packed exact.psf.gz 16
    [ "$(stat -c %s exact.psf.gz)" -eq $((4 << 20)) ]
    for font in exact.psf exact.psf.gz; do
        rm -f again.psf
        run_psf "$font" again.psf 16
        [ "$status" -eq 0 ] || { cat stderr; return 1; }
    done
    # bzip2, xz and zstd data that unpacks to exactly 4 MiB is read, and a byte more is not
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    { cat 4mib; printf '\0'; } >4mib-and-1
    glyphs=$(glyph_count 4mib)
    heard=$(warnings 4mib out.psf 4)
    lost=$(loss 4mib 4 default)
    psffont resize 4mib 4 >expected.psf
    while IFS='|' read -r kind pack said; do
        for font in 4mib 4mib-and-1; do
            $pack <$font >$font.$kind
            [ "$(stat -c %s $font.$kind)" -lt $((4 << 20)) ] || return 1
        done
        rm -f out.psf
        run_psf 4mib.$kind out.psf 4
        expect 0 "cellfit-psf: 4mib.$kind: PSF2 font, $glyphs glyphs of 8x16, no Unicode table, $said\n" \
            "${heard//4mib.KIND/4mib.$kind}" "$(written out.psf "$glyphs" 8 4 "" "$lost")" || { echo "$kind"; return 1; }
        same_bytes expected.psf out.psf || { echo "$kind"; return 1; }
        rm out.psf
        run_psf 4mib-and-1.$kind out.psf 4
        expect 1 "cellfit-psf: 4mib-and-1.$kind: bigger than 4 MiB, packed or unpacked\n" || { echo "$kind"; return 1; }
        [ ! -e out.psf ] || return 1
    done <<'KINDS'
bzip2|bzip2 -c|bzip2-packed
xz|xz -c|xz-packed
zstd|zstd -qc|zstd-packed
KINDS
}

@test "a font written packed by bzip2, xz or zstd is held to 4 MiB packed too" {
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    psffont large 4mib 4mib
    psffont large 4mib-random 4mib-random
    # random glyphs pack to more than they are; those of 4mib to far less
    for kind in "bz2 bzip2" "xz xz" "zst zstd"; do
        set -- $kind
        for font in 4mib-random 4mib; do
            heard="cellfit-psf: $font: PSF2 font, $(glyph_count $font) glyphs of 8x16, no Unicode table\n"
            heard+=$(warnings $font out.psf.$1 16)
            run_psf $font out.psf.$1 16
            if [ $font = 4mib-random ]; then
                expect 1 "$heard" "cellfit-psf: $font: the new font would be bigger than 4 MiB packed\n" ||
                    return 1
                [ ! -e out.psf.$1 ] || return 1
            else
                expect 0 "$heard" "$(written out.psf.$1 "$(glyph_count $font)" 8 16 ", $2-packed")" ||
                    return 1
                psffont resize $font 16 | cmp - <($2 -dc out.psf.$1) || return 1
            fi
        done
    done
}

@test "every alignment cuts and pads as the oracle says, and the loss it reports is measured" {
    make_fixtures
    # the oracle's own figure for the fixture made for it: neither top, bottom nor center
    # with no --align, least-loss's own figure follows where it would lose fewer
    [ "$(loss "$FX/psf2-least-loss.psf" 10 default)" = ", 6 scan lines dropped at the bottom: 2688 lit pixels lost in 256 glyphs; --align least-loss would lose 128 in 32" ]
    # fewer pixels in more glyphs is said plainly
    run_psf "$FX/psf2-fewer-in-more.psf" out.psf 7
    expect 0 "$(report "$FX/psf2-fewer-in-more.psf" 2 256 8 8 0)" \
        "$(written out.psf 256 8 7 "" ", 1 scan line dropped at the bottom: 16 lit pixels lost in 2 glyphs; --align least-loss would lose fewer pixels, 10, but in more glyphs, 10")" ||
        return 1
    rm out.psf
    [ "$(loss "$FX/psf2-least-loss.psf" 10 least-loss)" = \
        ", 2 scan lines dropped at the top and 4 at the bottom: 128 lit pixels lost in 32 glyphs" ]
    # padding bits are no pixels: nothing is lost at the bottom, so least-loss cuts there
    [ "$(loss "$FX/psf2-padding.psf" 7 least-loss)" = ", 1 scan line dropped at the bottom: no lit pixel lost" ]
    [ "$(loss "$FX/psf2-padding.psf" 7 top)" = ", 1 scan line dropped at the bottom: no lit pixel lost" ]
    [ "$(loss "$FX/psf2-padding.psf" 7 bottom)" = ", 1 scan line dropped at the top: 1 lit pixel lost in 1 glyph" ]
    [ "$(loss "$FX/psf2-one-glyph.psf" 7 top)" = ", 1 scan line dropped at the bottom: 8 lit pixels lost in 1 glyph" ]
    # fixture, new height, alignment
    while IFS='|' read -r name height align; do
        font=$FX/$name.psf
        read -r version glyphs width old table < <(awk -F'\t' -v n="$name" \
            '$1 == n { print $3, $4, $5, $6, $7 }' "$FX/manifest.tsv")
        rm -f out.psf
        run_psf --align "$align" "$font" out.psf "$height"
        expect 0 "$(report "$font" "$version" "$glyphs" "$width" "$old" "$table")" \
            "$(warnings "$font" out.psf "$height")" \
            "$(written out.psf "$glyphs" "$width" "$height" "" "$(loss "$font" "$height" "$align")")" ||
            { echo "$name to $height, $align"; return 1; }
        psffont resize "$font" "$height" "$align" | cmp - out.psf || { echo "$name $height $align"; return 1; }
        cp out.psf "$name-$height-$align.psf"
    done <<'CASES'
psf2-least-loss|10|top
psf2-least-loss|10|bottom
psf2-least-loss|10|center
psf2-least-loss|10|least-loss
psf2-least-loss|13|least-loss
psf2-least-loss|16|least-loss
psf2-least-loss|20|bottom
psf2-least-loss|21|center
psf2-least-loss|21|least-loss
psf2-ties|14|least-loss
psf2-ties|13|least-loss
psf2-ties|4|least-loss
psf2-w12|9|least-loss
psf2-w12|9|center
psf1-512-sequences|4|bottom
psf1-512-sequences|5|center
psf2-padding|7|least-loss
psf2-padding|7|top
psf2-padding|7|bottom
psf2-one-glyph|7|top
psf2-least-loss-64|40|least-loss
psf2-least-loss-64|40|center
psf2-least-loss-64|40|top
psf2-least-loss-128|80|least-loss
psf2-least-loss-128|100|bottom
psf2-w64-h128|64|least-loss
psf2-w16|34|top
psf2-w16|34|least-loss
psf2-w16|40|center
psf2-w16|40|bottom
psf2-w16-h64|34|least-loss
CASES
    # the four cuts of the same font are four different fonts
    [ "$(md5sum psf2-least-loss-10-*.psf | cut -d' ' -f1 | sort -u | wc -l)" -eq 4 ]
}

@test "a refused height leaves an existing outfile unopened" {
    need_strace
    make_fixtures
    printf 'old' >existing
    # refused before the font is read, and once it is read: a width that is not the font's
    for height in 3 129 abc 16x14; do
        "${traced[@]}" -f -s 200 -o trace -e trace=%file,%desc "$CELLFIT_PSF" "$FX/psf2-w8.psf" existing "$height" \
            </dev/null >/dev/null 2>&1 || true
        grep -q "write(2, \"cellfit-psf: $height: " trace || { echo "no refusal in the trace"; return 1; }
        ! grep -v '^[0-9]* *execve(' trace | grep '"existing"' || return 1
    done
    [ "$(cat existing)" = old ]
}

@test "a name that begins with - is a file, not standard input or output" {
    make_fixtures
    cp "$FX/psf2-w8.psf" ./-in.psf
    for infile in ./-in.psf "-- -in.psf"; do
        rm -f ./-out.psf
        # shellcheck disable=SC2086
        run_psf $infile ./-out.psf 14
        expect 0 "$(report "${infile#-- }" 2 256 8 16 1)" \
            "$(written ./-out.psf 256 8 14 "" "$(loss "$FX/psf2-w8.psf" 14 default)")" || return 1
        same_bytes "$FX/psf2-w8.at14" ./-out.psf || return 1
    done
    rm ./-out.psf
    run_psf -q -- -in.psf -out.psf 14
    expect 0 ""
    same_bytes "$FX/psf2-w8.at14" ./-out.psf || return 1
    "$CELLFIT_SHEET" "$FX/psf2-w8.psf" expected.png
    status=0
    "$CELLFIT_SHEET" -- -in.psf -out.png </dev/null >stdout 2>stderr || status=$?
    expect 0 ""
    same_bytes expected.png ./-out.png
}

# with_nonblocking_input COMMAND...: runs COMMAND with its standard input (a pipe) made
# non-blocking, as another program may leave it.
with_nonblocking_input() {
    python3 -c 'import os, sys; os.set_blocking(0, False); os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}

@test "a font from a slow writer on a non-blocking standard input is waited for" {
    make_fixtures
    status=0
    { sleep 0.3; cat "$FX/psf2-w8.psf"; } |
        with_nonblocking_input "$CELLFIT_PSF" -q - out.psf 14 >stdout 2>stderr || status=$?
    expect 0 ""
    same_bytes "$FX/psf2-w8.at14" out.psf || return 1
    status=0
    { sleep 0.3; cat "$FX/psf2-w8.psf"; } |
        with_nonblocking_input "$CELLFIT_SHEET" - sheet.png >stdout 2>stderr || status=$?
    expect 0 ""
    "$CELLFIT_SHEET" "$FX/psf2-w8.psf" expected.png
    same_bytes expected.png sheet.png
}

@test "with a standard stream closed, no line goes into a file the command opens" {
    make_fixtures
    printf 'old' >existing.psf
    printf 'old' >existing.png
    # command and arguments; standard input; the stream closed; the status
    while IFS='|' read -r command arguments input closed expected; do
        status=0
        # shellcheck disable=SC2086
        sh -c "exec \"\$@\" $closed" sh "$command" $arguments <"$input" >stdout 2>stderr || status=$?
        [ "$status" -eq "$expected" ] || { echo "$command $arguments $closed: status $status"; return 1; }
        [ "$(cat existing.psf)" = old ] && [ "$(cat existing.png)" = old ] ||
            { echo "$command $arguments $closed: written into"; return 1; }
    done <<CASES
$CELLFIT_PSF|- existing.psf 14|$FX/psf2-w8.psf|2>&-|1
$CELLFIT_PSF|missing existing.psf 14|/dev/null|2>&-|1
$CELLFIT_PSF|$FX/psf2-w8.psf existing.psf 14|/dev/null|2>&-|1
$CELLFIT_PSF|$FX/psf2-w8.psf existing.psf 14|/dev/null|<&- 2>&-|1
$CELLFIT_SHEET|missing existing.png|/dev/null|2>&-|1
$CELLFIT_SHEET|- existing.png|/dev/null|<&- 2>&-|1
CASES
}

@test "- reads standard input and writes standard output; --force replaces without asking" {
    make_fixtures
    fx=$FX/psf2-w8.psf
    lost=$(loss "$fx" 14 default)
    heard=$(report "standard input" 2 256 8 16 1)
    # a gzipped font through a pipe in, the font through a pipe out, never gzipped
    status=0
    gzip -c "$fx" | "$CELLFIT_PSF" - - 14 2>stderr | cat >piped.psf || status=$?
    : >stdout
    expect 0 "$(report "standard input" 2 256 8 16 1 ", gzipped")" \
        "$(written "standard output" 256 8 14 "" "$lost")"
    same_bytes "$FX/psf2-w8.at14" piped.psf
    # a file named - is never touched by either
    printf 'keep' >./-
    "$CELLFIT_PSF" "$fx" - 14 >written.psf 2>stderr </dev/null
    same_bytes "$FX/psf2-w8.at14" written.psf
    [ "$(cat ./-)" = keep ]
    # from standard input into an existing file: the answer cannot come from there
    printf 'old' >existing
    answers=$fx run_psf - existing 14
    expect 1 "$heard" "cellfit-psf: existing: exists; with the font from standard input, only --force replaces it\n"
    [ "$(cat existing)" = old ]
    # --force replaces it, and asks nothing
    for force in -f --force; do
        printf 'old' >existing
        answers=$fx run_psf "$force" - existing 14
        expect 0 "$heard" "$(written existing 256 8 14 "" "$lost")" || return 1
        same_bytes "$FX/psf2-w8.at14" existing || return 1
    done
    # with a file in, --force does not read the answer that is there
    printf 'old' >existing
    printf 'n\n' >answer
    answers=answer run_psf -f "$fx" existing 14
    expect 0 "$(report "$fx" 2 256 8 16 1)" "$(written existing 256 8 14 "" "$lost")"
    same_bytes "$FX/psf2-w8.at14" existing
    [ "$(cat answer)" = n ]
}

@test "a batch through xargs goes on past a font that fails, and a quiet one says only what went wrong" {
    make_fixtures
    mkdir fonts out
    cp "$FX/psf1-256.psf" fonts/a.psf
    cp "$FX/not-psf.psf" fonts/b.psf
    cp "$FX/psf2-w8.psf" fonts/c.psf
    cp "$FX/psf2-w6.psf" fonts/d.psf # 6 wide: a warning alone, which -q leaves out
    status=0
    (cd fonts && ls | xargs -I{} "$CELLFIT_PSF" -qf {} ../out/{} 14) 2>stderr || status=$?
    # xargs tells a failure (123) and goes on; a status of 255 would have stopped it at b
    [ "$status" -eq 123 ] || { echo "status $status"; cat stderr; return 1; }
    [ "$(cat stderr)" = "cellfit-psf: b.psf: not a PSF font" ] || { cat stderr; return 1; }
    [ "$(ls out)" = "$(printf 'a.psf\nc.psf\nd.psf')" ]
}

# on_terminal COMMAND...: runs COMMAND with its standard output on a terminal (a pty),
# keeping the status in $status and standard error in the file stderr.
on_terminal() {
    status=0
    python3 - "$@" 2>stderr <<'PY' || status=$?
import os, pty, subprocess, sys
leader, follower = pty.openpty()
run = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=follower)
os.close(follower)
sys.exit(run.returncode)
PY
}

@test "into a pipe whose reader has gone, a font or a picture ends silently by SIGPIPE" {
    make_fixtures
    # larger than a pipe holds, so that the write meets the reader gone: 2048 glyphs of 16x32
    python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import psffont
sys.stdout.buffer.write(psffont.psf2(glyphs=2048, width=16, height=32))' "$SOURCE_DIR/tests" >big.psf
    "$CELLFIT_PSF" -q big.psf - 30 </dev/null 2>stderr | head -c 10 >/dev/null
    status=${PIPESTATUS[0]}
    [ "$status" -eq 141 ] && [ ! -s stderr ] || { echo "cellfit-psf: status $status"; cat stderr; return 1; }
    "$CELLFIT_SHEET" "$FX/psf2-w16.psf" - </dev/null 2>stderr | head -c 10 >/dev/null
    status=${PIPESTATUS[0]}
    [ "$status" -eq 141 ] && [ ! -s stderr ] || { echo "cellfit-sheet: status $status"; cat stderr; return 1; }
    # where SIGPIPE is ignored, the failure is told
    (trap '' PIPE; "$CELLFIT_PSF" -q big.psf - 30 </dev/null 2>stderr | head -c 10 >/dev/null
        echo "${PIPESTATUS[0]}" >status)
    [ "$(cat status)" -eq 1 ] && [ "$(cat stderr)" = "cellfit-psf: standard output: Broken pipe" ] ||
        { cat status stderr; return 1; }
}

@test "- as the output is refused where standard output is a terminal" {
    make_fixtures
    on_terminal "$CELLFIT_PSF" "$FX/psf2-w8.psf" - 14
    [ "$status" -eq 1 ] && [ "$(cat stderr)" = "cellfit-psf: standard output: is a terminal; redirect it to a file or a pipe" ] ||
        { echo "status $status"; cat stderr; return 1; }
    on_terminal "$CELLFIT_SHEET" "$FX/psf2-w8.psf" -
    [ "$status" -eq 1 ] && [ "$(cat stderr)" = "cellfit-sheet: standard output: is a terminal; redirect it to a file or a pipe" ] ||
        { echo "status $status"; cat stderr; return 1; }
    # a file is written as ever, whatever standard output is
    on_terminal "$CELLFIT_PSF" -q "$FX/psf2-w8.psf" out.psf 14
    [ "$status" -eq 0 ] && same_bytes "$FX/psf2-w8.at14" out.psf
}

@test "a font from standard input is refused at once where it is a terminal, and empty input alike by both" {
    # standard input a terminal that nobody types at: a command that read it would wait, and
    # the time limit end it
    for command in "$CELLFIT_PSF - out.psf 14" "$CELLFIT_SHEET - out.png"; do
        status=0
        # shellcheck disable=SC2086
        python3 - $command 2>stderr <<'PY' || status=$?
import os, pty, subprocess, sys
leader, follower = pty.openpty()
run = subprocess.run(sys.argv[1:], stdin=follower, timeout=20)
sys.exit(run.returncode)
PY
        name=${command%% *}
        [ "$status" -eq 1 ] &&
            [ "$(cat stderr)" = "${name##*/}: standard input: is a terminal; redirect a font into it" ] ||
            { echo "$command: status $status"; cat stderr; return 1; }
    done
    : >empty
    for input in empty -; do
        status=0
        "$CELLFIT_PSF" "$input" out.psf 14 <empty 2>stderr || status=$?
        [ "$status" -eq 1 ] && [ "$(cat stderr)" = "cellfit-psf: $(input_name "$input"): empty file, not a font" ] ||
            { cat stderr; return 1; }
        status=0
        "$CELLFIT_SHEET" "$input" out.png <empty 2>stderr || status=$?
        [ "$status" -eq 1 ] && [ "$(cat stderr)" = "cellfit-sheet: $(input_name "$input"): empty file, not a font" ] ||
            { cat stderr; return 1; }
    done
    [ ! -e out.psf ] && [ ! -e out.png ]
}

input_name() {
    if [ "$1" = - ]; then echo "standard input"; else echo "$1"; fi
}

@test "a font name that is no file is looked for as setfont looks: here, then in its directory" {
    need_tmpfs
    require "a local share directory to mount over" test -d /usr/local/share
    require "console fonts to mount over (console-setup-linux)" test -d /usr/share/consolefonts
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    make_fixtures
    codepage_file Code.cp
    # Both directories made ours, in a mount namespace of the test's own: each name below is
    # found with the ending given, the current directory's first; /usr/local is setupcon's
    # place, not setfont's, and is not looked in.
    cat >lookup.sh <<'SH'
set -e
mount -t tmpfs cellfit-test /usr/share/consolefonts
mount -t tmpfs cellfit-test /usr/local/share
mkdir /usr/local/share/consolefonts
fx=$1; psf=$2
fonts=/usr/share/consolefonts
cp "$fx/psf2-w8.psf" $fonts/Plain.psf
gzip -9nc "$fx/psf1-256.psf" >$fonts/Packed.psfu.gz
cp "$fx/psf1-256.psf" $fonts/Both.psf
cp "$fx/psf2-w8.psf" Both.psf
cp "$fx/psf1-256.psf" $fonts/Bare
cp "$fx/psf1-256.psf" $fonts/Pair.psf
cp "$fx/psf2-w8.psf" $fonts/Pair.psfu
xz -c "$fx/psf1-256.psf" >$fonts/Xz.psf.xz
zstd -qc "$fx/psf1-256.psf" >$fonts/Zstd.psfu.zst
bzip2 -c "$fx/psf1-256.psf" >$fonts/Bzip2.bz2
mv Code.cp $fonts/
cp "$fx/psf1-256.psf" /usr/local/share/consolefonts/Local.psf
for name in Plain Packed Both Bare Plain.psf Pair Xz Zstd Bzip2; do
    "$psf" -i "$name" 2>&1 || true
done
"$psf" -i -14 Code 2>&1 || true
for name in Local Nowhere ./Plain; do
    "$psf" -i "$name" 2>&1 || true
done
SH
    status=0
    unshare -m sh lookup.sh "$FX" "$CELLFIT_PSF" </dev/null | grep -v ': line drawing: ' >found ||
        status=$?
    fonts=/usr/share/consolefonts
    nowhere="no such font here or in /usr/share/consolefonts, as named or with .psfu, .psf, .cp or .fnt, and .gz, .bz2, .xz or .zst"
    printf '%s\n' \
        "cellfit-psf: $fonts/Plain.psf: PSF2 font, 256 glyphs of 8x16, with a Unicode table" \
        "cellfit-psf: $fonts/Packed.psfu.gz: PSF1 font, 256 glyphs of 8x16, no Unicode table, gzipped" \
        "cellfit-psf: ./Both.psf: PSF2 font, 256 glyphs of 8x16, with a Unicode table" \
        "cellfit-psf: $fonts/Bare: PSF1 font, 256 glyphs of 8x16, no Unicode table" \
        "cellfit-psf: $fonts/Plain.psf: PSF2 font, 256 glyphs of 8x16, with a Unicode table" \
        "cellfit-psf: $fonts/Pair.psfu: PSF2 font, 256 glyphs of 8x16, with a Unicode table" \
        "cellfit-psf: $fonts/Xz.psf.xz: PSF1 font, 256 glyphs of 8x16, no Unicode table, xz-packed" \
        "cellfit-psf: $fonts/Zstd.psfu.zst: PSF1 font, 256 glyphs of 8x16, no Unicode table, zstd-packed" \
        "cellfit-psf: $fonts/Bzip2.bz2: PSF1 font, 256 glyphs of 8x16, no Unicode table, bzip2-packed" \
        "cellfit-psf: $fonts/Code.cp: codepage file's font, 256 glyphs of 8x14, no Unicode table" \
        "cellfit-psf: Local: $nowhere" \
        "cellfit-psf: Nowhere: $nowhere" \
        "cellfit-psf: ./Plain: No such file or directory" >expected
    diff expected found
}

@test "a name's forms are tried in setfont's order, each plain before it packed, directories passed over" {
    need_tmpfs
    require "console fonts to mount over (console-setup-linux)" test -d /usr/share/consolefonts
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd
    make_fixtures
    # the one font in every packing, made once
    mkdir packed
    cp "$FX/psf1-256.psf" packed/plain
    gzip -9nc "$FX/psf1-256.psf" >packed/.gz
    bzip2 -c "$FX/psf1-256.psf" >packed/.bz2
    xz -c "$FX/psf1-256.psf" >packed/.xz
    zstd -qc "$FX/psf1-256.psf" >packed/.zst
    # Every form of the name ev in the order it is tried, in each of the two directories in
    # turn (the other one empty): that form and every later one a font, every earlier one a
    # directory, and the form itself is the one taken. In the current directory ev as named
    # would be taken as it is, so there the forms begin with ev.gz.
    cat >order.sh <<'SH'
psf=$1
mount -t tmpfs cellfit-test /usr/share/consolefonts || exit 1
forms=
for ending in "" .psfu .psf .cp .fnt; do
    for packing in "" .gz .bz2 .xz .zst; do
        forms="$forms ev$ending$packing"
    done
done
for directory in /usr/share/consolefonts .; do
    for form in $forms; do
        [ "$directory/$form" != ./ev ] || continue
        made=directory
        for each in $forms; do
            [ "$each" != "$form" ] || made=font
            [ "$directory/$each" != ./ev ] || continue
            if [ $made = directory ]; then
                mkdir "$directory/$each"
            else
                case $each in
                *.gz | *.bz2 | *.xz | *.zst) cp "packed/.${each##*.}" "$directory/$each" ;;
                *) cp packed/plain "$directory/$each" ;;
                esac
            fi
        done
        "$psf" -i ev 2>&1 | head -n 1
        for each in $forms; do
            [ "$directory/$each" = ./ev ] || rm -r "$directory/$each"
        done
    done
done
SH
    unshare -m sh order.sh "$CELLFIT_PSF" </dev/null >found || return 1
    for directory in /usr/share/consolefonts .; do
        for ending in "" .psfu .psf .cp .fnt; do
            for packing in "" .gz .bz2 .xz .zst; do
                [ "$directory/ev$ending$packing" != ./ev ] || continue
                case $packing in
                .gz) said=", gzipped" ;;
                .bz2) said=", bzip2-packed" ;;
                .xz) said=", xz-packed" ;;
                .zst) said=", zstd-packed" ;;
                *) said="" ;;
                esac
                printf '%s\n' "cellfit-psf: $directory/ev$ending$packing: PSF1 font, 256 glyphs of 8x16, no Unicode table$said"
            done
        done
    done >expected
    [ "$(wc -l <expected)" -eq 49 ] || return 1
    diff expected found
}

# watched_setfont: a script that runs kbd's setfont in the mount namespace it is started in,
# never on a console: every console node there is made /dev/null, and a library loaded
# before the C library's takes setfont's terminal and console calls, so that it takes its
# standard input for a console and loads nothing anywhere. It prints the file setfont read
# the font from, or "refused".
watched_setfont() {
    cat >fakeconsole.cpp <<'CPP'
#include <cstdarg>
#include <linux/kd.h>
extern "C" int isatty(int) noexcept { return 1; }
extern "C" int ioctl(int, unsigned long request, ...) noexcept {
    std::va_list arguments;
    va_start(arguments, request);
    char* argument = va_arg(arguments, char*);
    va_end(arguments);
    if (request == KDGKBTYPE) {
        *argument = KB_101;
    }
    if (request == KDGETMODE) { // kbd 2.7.1's setfont loads only into text mode
        *reinterpret_cast<int*>(argument) = KD_TEXT;
    }
    return 0;
}
CPP
    c++ -shared -fPIC -o "$BASE/fakeconsole.so" fakeconsole.cpp || return 1
    cat >"$BASE/setfont.sh" <<SH
for node in /dev/console /dev/tty /dev/tty[0-9]* /dev/vc/*; do
    [ -e "\$node" ] && mount --bind /dev/null "\$node"
done
LD_PRELOAD=$BASE/fakeconsole.so strace -f -y -e trace=openat,open -o "$BASE/setfont.trace" \
    setfont "\$1" </dev/null >/dev/null 2>&1 || { echo refused; exit; }
sed -n 's/.*) = [0-9]*<\(.*\)>\$/\1/p' "$BASE/setfont.trace" | grep -v -e '^/usr/lib' -e '^/lib' -e '^/etc' -e '^/dev' -e '^/proc' -e '\.so$' |
    while read -r file; do [ -f "\$file" ] && { echo "\$file"; break; }; done
SH
}

@test "a name with a folder, and a directory of a font's name, are looked up as setfont looks them up" {
    need_tmpfs
    require "kbd's setfont" command -v setfont
    require "strace" command -v strace
    require "a C++ compiler" command -v c++
    require "console fonts to mount over (console-setup-linux)" test -d /usr/share/consolefonts
    make_fixtures
    watched_setfont
    # name|the file both take it for, or "refused": setfont is asked each, and so is
    # cellfit-psf; a folder is gone down in the current directory, then in setfont's, and
    # the endings are tried in the name's own folder; a path from the root, in its folder
    # alone; "." and ".." are no folder setfont goes down, nor is an empty one. kbd 2.7
    # (Debian 13's) no longer looks in the current directory, as kbd 2.5 (Debian 12's) and
    # cellfit-psf do: what is found there alone (the cases ending in "|here") setfont finds
    # only where it finds a bare name there. A file there named in full, ending and all, both
    # take as it is.
    cat >cases <<CASES
here|$WORK/here.psf|here
here.psf|$WORK/here.psf
sub/x|$WORK/sub/x.psf.gz|here
Dirfont|/usr/share/consolefonts/Dirfont.psf.gz
/usr/share/consolefonts/Abs|/usr/share/consolefonts/Abs.psfu
$WORK/sub/x|$WORK/sub/x.psf.gz
csub/z|/usr/share/consolefonts/csub/z.psf
./here|refused
./sub/x|refused
sub//x|refused
sub/../here|refused
sub/nothing|refused
/usr/share/consolefonts/Nothing|refused
CASES
    cat >lookup.sh <<'SH'
set -e
fonts=/usr/share/consolefonts
mount -t tmpfs cellfit-test $fonts
fx=$1; psf=$2
mkdir sub Dirfont $fonts/csub
gzip -9nc "$fx/psf1-256.psf" >sub/x.psf.gz
cp "$fx/psf1-256.psf" Dirfont/Dirfont.psf
gzip -9nc "$fx/psf1-256.psf" >$fonts/Dirfont.psf.gz
cp "$fx/psf1-256.psf" $fonts/Abs.psfu
cp "$fx/psf1-256.psf" $fonts/csub/z.psf
cp "$fx/psf1-256.psf" here.psf
while IFS='|' read -r name expected where; do
    ours=$("$psf" -i "$name" 2>&1 | sed -n '1s/^cellfit-psf: \(.*\): PSF1 font, .*/\1/p')
    [ -n "$ours" ] && ours=$(realpath "$ours") || ours=refused
    theirs=$(sh "$3" "$name")
    echo "$name|$theirs|$ours"
done <cases
SH
    status=0
    unshare -m sh lookup.sh "$FX" "$CELLFIT_PSF" "$BASE/setfont.sh" </dev/null >found 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat found; return 1; }
    # each as the case says, for setfont and for cellfit-psf alike, but for what setfont
    # finds in the current directory, if it looks there
    here=yes
    grep -qx "here|$WORK/here.psf|$WORK/here.psf" found || here=no
    while IFS='|' read -r name expected where; do
        theirs=$expected
        [ "$where|$here" != "here|no" ] || theirs=refused
        echo "$name|$theirs|$expected"
    done <cases >expected
    diff expected found
}

@test "a link to nothing with a font's name is passed over, as setfont passes it over, by all three runs" {
    need_tmpfs
    require "kbd's setfont" command -v setfont
    require "strace" command -v strace
    require "a C++ compiler" command -v c++
    require "console fonts to mount over (console-setup-linux)" test -d /usr/share/consolefonts
    make_fixtures
    watched_setfont
    fonts=/usr/share/consolefonts
    # name|the file setfont reads it from, or "refused"|the file cellfit-psf -i, a conversion
    # and cellfit-sheet read it from, or "refused"|what setfont reads where it does not look
    # in the current directory (kbd 2.7, Debian 13's). Each name is a symbolic link to
    # nothing in the current directory, and each but "none" and "alone" a font installed;
    # "near" is also a font beside it, ending in .psf, which kbd 2.5 (Debian 12's) takes as
    # cellfit-psf does; "alone", a font here and no link, tells which way setfont looks.
    cat >cases <<CASES
bare|$fonts/bare.psfu|$fonts/bare.psfu
ended.psf|$fonts/ended.psf|$fonts/ended.psf
packed.psf.gz|$fonts/packed.psf.gz|$fonts/packed.psf.gz
sub/folder|$fonts/sub/folder.psf|$fonts/sub/folder.psf
near|$WORK/near.psf|./near.psf|$fonts/near.psfu
none|refused|refused
alone|$WORK/alone.psf|./alone.psf|refused
CASES
    cat >lookup.sh <<'SH'
set -e
fonts=/usr/share/consolefonts
mount -t tmpfs cellfit-test $fonts
fx=$1; psf=$2; sheet=$3; setfont=$4
mkdir sub $fonts/sub
for link in bare ended.psf packed.psf.gz sub/folder near none; do ln -s nothing $link; done
cp "$fx/psf2-w8.psf" $fonts/bare.psfu
cp "$fx/psf1-256.psf" $fonts/ended.psf
gzip -9nc "$fx/psf2-w12.psf" >$fonts/packed.psf.gz
cp "$fx/psf1-256-table.psf" $fonts/sub/folder.psf
cp "$fx/psf2-w16.psf" $fonts/near.psfu
cp "$fx/psf1-512.psf" near.psf
cp "$fx/psf2-w9.psf" alone.psf
# runs/N/HOW/RUN: what each run of the case on line N did (its status, its standard
# streams and what it wrote), given the name and given the file it should be taken for
run() {
    out=runs/$1/$2/$3
    shift 3
    mkdir -p $out
    status=0
    "$@" </dev/null >$out/stdout 2>$out/stderr || status=$?
    echo $status >$out/status
    for written in out.psf sheet.png; do [ ! -e $written ] || mv $written $out/; done
}
line=0
while IFS='|' read -r name theirs ours elsewhere; do
    line=$((line + 1))
    for how in named file; do
        given=$name
        [ $how = named ] || given=$ours
        [ "$given" != refused ] || continue
        run $line $how info "$psf" -i "$given"
        run $line $how conversion "$psf" "$given" out.psf 14
        run $line $how sheet "$sheet" "$given" sheet.png
    done
    sh "$setfont" "$name" >runs/$line/setfont
done <cases
SH
    status=0
    unshare -m sh lookup.sh "$FX" "$CELLFIT_PSF" "$CELLFIT_SHEET" "$BASE/setfont.sh" </dev/null >found 2>&1 ||
        status=$?
    [ "$status" -eq 0 ] || { cat found; return 1; }
    nowhere="no such font here or in /usr/share/consolefonts, as named or with .psfu, .psf, .cp or .fnt, and .gz, .bz2, .xz or .zst"
    # took N RUN NAME: the file the run took NAME for, known by the same run of that file
    # itself (status 0, the same streams, the same bytes written); "refused" where it said
    # NAME is found nowhere and wrote nothing; else what it said
    took() {
        local named=runs/$1/named/$2 file=runs/$1/file/$2 command=cellfit-psf
        [ "$2" != sheet ] || command=cellfit-sheet
        if [ -d "$file" ] && [ "$(cat "$file/status")" = 0 ] && diff -r "$named" "$file" >/dev/null; then
            echo "$4"
        elif [ "$(cat "$named/status")" = 1 ] && [ "$(cat "$named/stderr")" = "$command: $3: $nowhere" ] &&
            [ "$(ls "$named")" = "$(printf 'status\nstderr\nstdout')" ] && [ ! -s "$named/stdout" ]; then
            echo refused
        else
            echo "status $(cat "$named/status"): $(head -n 1 "$named/stderr")"
        fi
    }
    line=0
    while IFS='|' read -r name theirs ours elsewhere; do
        line=$((line + 1))
        echo "$name|$(cat "runs/$line/setfont")|$(took $line info "$name" "$ours")|$(took $line conversion "$name" "$ours")|$(took $line sheet "$name" "$ours")"
    done <cases >found
    # each as the case says, for setfont and for all three runs alike, but for what setfont
    # takes in the current directory, if it looks there
    here=yes
    grep -qx "alone|$WORK/alone.psf|.*" found || here=no
    while IFS='|' read -r name theirs ours elsewhere; do
        [ -z "$elsewhere" ] || [ $here = yes ] || theirs=$elsewhere
        echo "$name|$theirs|$ours|$ours|$ours"
    done <cases >expected
    diff expected found || return 1
    # the links are left as they were, to nothing
    for link in bare ended.psf packed.psf.gz sub/folder near none; do
        [ "$(readlink "$link")" = nothing ] || return 1
    done
    [ ! -e nothing ] && [ ! -e sub/nothing ]
}

@test "setfont loads a packed font with bytes after it, and refuses one cut short, as cellfit-psf does" {
    need_tmpfs
    require "kbd's setfont" command -v setfont
    require "strace" command -v strace
    require "a C++ compiler" command -v c++
    require "bzip2, xz and zstd" commands_here bzip2 xz zstd pzstd
    make_fixtures
    watched_setfont
    printf 'GARBAGE!' >garbage
    # setfont picks its unpacker by the name's ending
    for pack in "gzip -9nc|gz" "bzip2 -c|bz2" "xz -c|xz" "zstd -qc|zst" "pzstd -qc|zst"; do
        IFS='|' read -r packer ending <<<"$pack"
        $packer <"$FX/psf1-256.psf" >whole
        cat whole garbage >"$WORK/after-${packer%% *}.psf.$ending"
        head -c 100 whole >"$WORK/cut-${packer%% *}.psf.$ending"
    done
    cat >loads.sh <<'SH'
for font in after-* cut-*; do
    ours=loaded
    "$1" -qf "$font" out.psf 14 </dev/null 2>/dev/null || ours=refused
    theirs=$(sh "$2" "./$font")
    [ "$theirs" = refused ] || theirs=loaded
    echo "$font|$theirs|$ours"
done
SH
    status=0
    unshare -m sh loads.sh "$CELLFIT_PSF" "$BASE/setfont.sh" </dev/null >found 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat found; return 1; }
    for font in after-* cut-*; do
        case $font in after-*) echo "$font|loaded|loaded" ;; *) echo "$font|refused|refused" ;; esac
    done >expected
    diff expected found
}

@test "a file in the current directory is taken before a font of that name" {
    require "console fonts (console-setup-linux)" test -f /usr/share/consolefonts/Lat15-Terminus16.psf.gz
    make_fixtures
    cp "$FX/psf2-w8.psf" Lat15-Terminus16
    run_psf -i Lat15-Terminus16
    expect 0 "$(report Lat15-Terminus16 2 256 8 16 1)$(drawing_line Lat15-Terminus16 "by the Unicode table" 0)"
    rm Lat15-Terminus16
    run_psf -q Lat15-Terminus16 out.psf 14
    expect 0 ""
    run_psf -q /usr/share/consolefonts/Lat15-Terminus16.psf.gz expected.psf 14
    same_bytes expected.psf out.psf
}

@test "a name with a byte that prints no character is shown with it escaped, in lines and in the question" {
    # in a UTF-8 locale, in C and in one of ISO-8859-1, as ls shows it in each; the names
    # of about 4,000 bytes whole, in the question too
    quoting_locales >locales || return 1
    make_fixtures
    echo n >no
    while read -r locale path; do
        use_locale "$locale" "$path"
        while IFS= read -r format; do
            name=$(printf "$format" && printf x) && name=${name%x}
            : >"./$name"
            for command in "cellfit-psf $CELLFIT_PSF -i" "cellfit-sheet $CELLFIT_SHEET -t"; do
                set -- $command
                status=0
                "$2" "$3" -- "$name" </dev/null >stdout 2>stderr || status=$?
                shown=$(sed -n "1s/^$1: \(.*\): empty file, not a font\$/\1/p" stderr)
                [ "$status" -eq 1 ] && [ "$(cat stderr)" = "$1: $shown: empty file, not a font" ] &&
                    shows_name "$name" "$shown" ||
                    { echo "$1 [$format] in $locale"; cat -A stderr; return 1; }
            done
            # the question shows the name as typed, unless it holds such a byte
            printed=$name
            [[ $(shown_as_ls "$name") != *"\$'"* ]] || printed=$shown
            : >"./$name"
            answers=no run_psf -q "$FX/psf1-256.psf" "$name" 14
            [ "$status" -eq 1 ] && [ "$(cat stderr)" = "Overwrite output file $printed ? (y/n)
cellfit-psf: $shown: not replaced; -f replaces it without asking" ] ||
                { echo "[$format] in $locale"; cat -A stderr; return 1; }
            rm -- "./$name"
        done < <(hostile_names)
    done <locales
    # an operand of no file, controls between letters to 4,094 bytes, is shown whole; one
    # longer than any path is cut between two of its pieces, its quote closed and the cut
    # marked
    for pairs in 2047 5000; do
        name=$(printf '\001a%.0s' $(seq "$pairs"))
        run_psf -i "$name"
        shown=$(sed -n '1s/^cellfit-psf: \(.*\): [^:]*$/\1/p' stderr)
        [ "$status" -eq 1 ] && [ -n "$shown" ] || { cat -A stderr | cut -c 1-300; return 1; }
        if [ "$pairs" = 2047 ]; then
            pastes_back "$shown" "$name" || { echo "[$shown]"; return 1; }
        else
            [[ $shown == *"'..." ]] || { echo "[$shown]"; return 1; }
            eval "cut=${shown%...}"
            [ "${#cut}" -gt 4000 ] && [ "$cut" = "${name:0:${#cut}}" ] || { echo "[$shown]"; return 1; }
        fi
    done
}

@test "names and operands are quoted in messages as coreutils quotes them" {
    # each name an empty file, which both companions refuse by name; ls's shell-escape
    # style, which coreutils' messages use, is what the name must look like; a run of
    # control characters (after a |) all in one $'...', as ls shows it, the single quotes
    # closed before the first and opened again after the last. The shell reads each back
    # as the name. ls and the companions run in a UTF-8 locale.
    export LC_ALL=C.UTF-8
    while IFS='|' read -r name shown; do
        printf -v name "$name"
        : >"./$name"
        [ -n "$shown" ] || shown=$(LC_ALL=C.UTF-8 ls -d --quoting-style=shell-escape -- "$name")
        eval "back=$shown"
        [ "$back" = "$name" ] || { echo "[$shown] reads back otherwise"; return 1; }
        for command in "cellfit-psf $CELLFIT_PSF -i" "cellfit-sheet $CELLFIT_SHEET -t"; do
            set -- $command
            status=0
            "$2" "$3" -- "$name" </dev/null >stdout 2>stderr || status=$?
            [ "$status" -eq 1 ] && [ "$(cat stderr)" = "$1: $shown: empty file, not a font" ] ||
                { echo "$1 [$name] as [$shown]"; cat stderr; return 1; }
        done
        rm -- "./$name"
    done <<'NAMES'
plain-name_1.psf
with blank
 14
it's
a'b$c
a\nb
\tlead
tail~x
~home
#comment
a=b
caf\303\251
a\n\nb|'a'$'\n\n''b'
a\n\n\nb|'a'$'\n\n\n''b'
\n\n|''$'\n\n'
x\n|'x'$'\n'
a\r\n|'a'$'\r\n'
a\t\001b|'a'$'\t\001''b'
\001\177z|''$'\001\177''z'
it's\n\n|'it'\''s'$'\n\n'
\033[1m|''$'\033''[1m'
NAMES
    # an operand that is no name: an empty height, one with a blank, an alignment
    make_fixtures
    run_psf "$FX/psf1-256.psf" out.psf ''
    [ "$(head -c 20 stderr)" = "cellfit-psf: '': not" ] || { cat stderr; return 1; }
    run_psf "$FX/psf1-256.psf" out.psf ' 14'
    [ "$(head -c 23 stderr)" = "cellfit-psf: ' 14': not" ] || { cat stderr; return 1; }
    run_psf -a 'to p' "$FX/psf1-256.psf" out.psf 14
    [ "$(head -n 1 stderr)" = "cellfit-psf: 'to p': alignment must be top, bottom, center or least-loss" ] ||
        { cat stderr; return 1; }
    # a usage error keeps to its one line, whatever the word it names holds
    run_psf a b 14 $'x\ny'
    [ "$status" -eq 2 ] && [ "$(cat stderr)" = "cellfit-psf: extra operand 'x'\$'\\n''y'"$'\n'"Try 'cellfit-psf --help'." ] ||
        { cat stderr; return 1; }
    run_psf $'--no\textend' a b 14
    [ "$status" -eq 2 ] && [ "$(head -n 1 stderr)" = "cellfit-psf: unrecognized option '--no'\$'\\t''extend'" ] ||
        { cat stderr; return 1; }
}

@test "a count of 1 is said in the singular in every line: glyph, pixel, column, row" {
    # one glyph, one pixel wide: on a screen of its own size, one column and one row
    python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import psffont
sys.stdout.buffer.write(psffont.psf2(glyphs=1, width=1, height=16))' "$SOURCE_DIR/tests" >one.psf
    input='cellfit-psf: one.psf: PSF2 font, 1 glyph of 1x16, no Unicode table\n'
    drawing='cellfit-psf: one.psf: line drawing: none (no Unicode table, and not laid out as the PC code page): every glyph is padded blank as it grows\n'
    # the warnings name the font told of: the one read, or the one written
    warnings() {
        printf '%s' "cellfit-psf: $1: warning: width 1; the text-mode console will refuse it (a framebuffer console loads it)\n" \
            "cellfit-psf: $1: warning: 1 glyph; the console will pad it to 256\n"
    }
    run_psf -i one.psf
    expect 0 "$input$drawing$(warnings one.psf)"
    run_psf -i --screen 1x16 one.psf
    [ "$status" -eq 0 ] || { cat stderr; return 1; }
    grep -qxF 'cellfit-psf: one.psf: on a 1x16 screen, as it is (1x16): 1 column and 1 row, 0 pixel columns and 0 pixel lines left over' stderr
    grep -qxF 'cellfit-psf: one.psf: on a 1x16 screen, --scale 2 at 16 lines (2x16): 0 columns and 1 row, 1 pixel column and 0 pixel lines left over; cut by 16 lines with --align least-loss: no lit pixel lost' stderr
    run_psf one.psf out.psf 2x16
    expect 1 "${input}$(warnings out.psf)cellfit-psf: 2x16: the font is 1 pixel wide, not 2\n"
    run_psf one.psf out.psf 14
    expect 0 "${input}$(warnings out.psf)cellfit-psf: out.psf: written, 1 glyph of 1x14, 2 scan lines dropped at the bottom: no lit pixel lost\n"
    run_psf --scale 2 one.psf scaled.psf 32
    [ "$status" -eq 0 ] && grep -qxF 'cellfit-psf: scaled.psf: written, 1 glyph of 2x32' stderr ||
        { cat stderr; return 1; }
    run_psf -i --scale 2 one.psf
    [ "$status" -eq 0 ] && grep -qxF 'cellfit-psf: one.psf: scaled 2x2: PSF2 font, 1 glyph of 2x32' stderr ||
        { cat stderr; return 1; }
}

@test "a headerless font, 8 wide and as high as its size has rows of 256 bytes, is described, scaled and grown to 128 as setfont loads it, written as PSF" {
    make_fixtures
    local height raw scale new expected
    for height in 8 14 16; do
        # 256 glyphs of `height` lines, every glyph its own pattern, the PC code page's line
        # drawing among them
        python3 -c "import sys; h = $height; sys.stdout.buffer.write(bytes((g * 7 + r * 13 + (g >> 4) * r) & 0xFF for g in range(256) for r in range(h)))" >raw.fnt
        # the model: the PSF1 font of the same glyphs, as the oracle scales and changes it
        { printf '\066\004\000'; printf "\\$(printf %03o "$height")"; cat raw.fnt; } >as-psf1.psf
        run_psf -i raw.fnt
        expect 0 "cellfit-psf: raw.fnt: headerless font, 256 glyphs of 8x$height, no Unicode table\n" \
            "$(grep 'line drawing' stderr | sed 's/$/\\n/')" "$(warnings as-psf1.psf raw.fnt "$height")" || return 1
        for scale in 1 2 3x2; do
            for new in 4 $height 30 64 128; do
                psffont scale as-psf1.psf "$scale" >scaled.psf
                expected=$(psffont glyphs scaled.psf | head -1)
                [ "${expected##* }" -le 128 ] || continue
                rm -f out.psf
                run_psf -q -f --scale "$scale" raw.fnt out.psf "$new"
                [ "$status" -eq 0 ] || { cat stderr; return 1; }
                psffont resize scaled.psf "$new" >expected.psf
                same_bytes expected.psf out.psf || { echo "8x$height by $scale to $new"; return 1; }
            done
        done
        # and as setfont loads the font itself
        if command -v setfont >/dev/null && command -v strace >/dev/null && command -v c++ >/dev/null; then
            setfont_loads raw.fnt >raw.loaded || return 1
            setfont_loads as-psf1.psf >psf1.loaded || return 1
            grep -q "height=$height, charcount=256, data=" raw.loaded && cmp raw.loaded psf1.loaded ||
                { cat raw.loaded; return 1; }
        fi
    done
    # sizes of no whole 256-byte rows are no headerless font to setfont, nor here
    head -c 4097 /dev/zero >odd.fnt
    run_psf -i odd.fnt
    expect 1 "cellfit-psf: odd.fnt: not a PSF font\n"
    if command -v setfont >/dev/null && command -v strace >/dev/null && command -v c++ >/dev/null; then
        ! setfont_loads odd.fnt >/dev/null 2>&1 || return 1
        grep -q 'Bad input file size' setfont.stderr || { cat setfont.stderr; return 1; }
    fi
    # past 32 lines it is none either, as kbd 2.5.1's setfont (Debian 12's) refuses it; kbd
    # 2.7.1's (Debian 13's) hands it to the console as a font 33 lines high
    head -c $((33 * 256)) /dev/zero >tall.fnt
    run_psf -i tall.fnt
    expect 1 "cellfit-psf: tall.fnt: not a PSF font\n"
    if command -v setfont >/dev/null && command -v strace >/dev/null && command -v c++ >/dev/null; then
        if setfont -V 2>/dev/null | grep -q 'kbd 2\.5\.'; then
            ! setfont_loads tall.fnt >/dev/null 2>&1 || return 1
            grep -q 'Bad character height 33' setfont.stderr || { cat setfont.stderr; return 1; }
        else
            setfont_loads tall.fnt >/dev/null 2>&1 || true
            grep -Eq 'KDFONTOP, \{op=[^,]*, flags=0, width=8, height=33, charcount=256, ' setfont.trace ||
                { cat setfont.stderr setfont.trace; return 1; }
        fi
    fi
}

@test "a codepage file's font is taken by -8, -14 or -16, as setfont takes it" {
    codepage_file ega.cp
    reason="a codepage file of three fonts (8x16, 8x14 and 8x8): choose one with -16, -14 or -8"
    run_psf ega.cp out.psf 14
    expect 1 "cellfit-psf: ega.cp: $reason\n" || return 1
    status=0
    "$CELLFIT_SHEET" ega.cp sheet.png </dev/null >stdout 2>stderr || status=$?
    expect 1 "cellfit-sheet: ega.cp: $reason\n" || return 1
    [ ! -e out.psf ] && [ ! -e sheet.png ] || return 1
    for height in 8 14 16; do
        # the font itself, as a PSF1 font of the same height: its header, then its glyphs
        python3 -c '
import sys
data = open("ega.cp", "rb").read()
height = int(sys.argv[1])
at = {16: 40, 14: 4142, 8: 7732}[height]
sys.stdout.buffer.write(bytes([0x36, 4, 0, height]) + data[at:at + 256 * height])' $height >expected.psf
        run_psf -$height ega.cp out.psf $height
        expect 0 "cellfit-psf: ega.cp: codepage file's font, 256 glyphs of 8x$height, no Unicode table\n$(written out.psf 256 8 $height)" &&
            same_bytes expected.psf out.psf || { echo "-$height"; return 1; }
        COLUMNS=80 "$CELLFIT_SHEET" -$height -t ega.cp </dev/null >cp.txt &&
            COLUMNS=80 "$CELLFIT_SHEET" -t expected.psf </dev/null >psf.txt && cmp cp.txt psf.txt ||
            { echo "sheet -$height"; return 1; }
        rm out.psf
    done
    # a codepage file is exactly its 9780 bytes: a byte short or a byte more, it is no
    # codepage file, and no PSF font or headerless one either
    head -c 9779 ega.cp >short.cp
    { cat ega.cp; printf '\0'; } >long.cp
    for file in short.cp long.cp; do
        for choice in "" -16; do
            run_psf $choice "$file" out.psf 14
            expect 1 "cellfit-psf: $file: not a PSF font\n" || { echo "$file $choice"; return 1; }
            status=0
            "$CELLFIT_SHEET" $choice "$file" sheet.png </dev/null >stdout 2>stderr || status=$?
            expect 1 "cellfit-sheet: $file: too big for a font (8448 bytes or more)\n" || { echo "$file $choice"; return 1; }
        done
    done
    [ ! -e out.psf ] && [ ! -e sheet.png ] || return 1
    # a choice is of no matter to a font that is no codepage file, as to setfont
    run_psf -16 -q expected.psf again.psf 8
    expect 0 "" || return 1
    # the digits only as the three options
    for wrong in -1 -4 -6 -18 "-1 -4" -61; do
        run_psf $wrong -i ega.cp
        [ "$status" -eq 2 ] && grep -q "^cellfit-psf: invalid option -- '.'; -8, -14 and -16 choose a codepage file's font$" stderr ||
            { echo "$wrong"; cat stderr; return 1; }
    done
}

# glyph FILE N: glyph N of FILE in hexadecimal
glyph() {
    python3 "$SOURCE_DIR/tests/psffont.py" glyphs "$1" | sed -n "$(($2 + 2))p"
}

# line drawing: none, or the layout found and the glyphs a growth changes, as -i says it
drawing_line() {
    if [ "$2" = none ]; then
        printf 'cellfit-psf: %s: line drawing: none (no Unicode table, and not laid out as the PC code page): every glyph is padded blank as it grows\\n' "$1"
    else
        printf "cellfit-psf: %s: line drawing: %s, %s glyphs extended as it grows by a line at each end\\\\n" "$1" "$2" "$3"
    fi
}

@test "by the table, only glyphs of box drawing and blocks alone are extended as a font grows" {
    make_fixtures
    # Glyphs of 9 lines, 3c and 18 in turn, but for the blocks (psffont.py says which is
    # which). At 14 lines, kept at the top and centred: a line repeats its edges, a shade its
    # pattern; a glyph that is a letter too, a diagonal or a sequence is padded blank; the
    # blocks are drawn for the new cell, the same whatever the alignment; an upper half that
    # is drawn as a pattern of its own repeats its edges.
    cases="
0x10 line             3c183c183c183c183c3c3c3c3c3c 3c3c3c183c183c183c183c3c3c3c
0x11 shade            3c183c183c183c183c183c183c18 3c183c183c183c183c183c183c18
0x12 A-and-corner     3c183c183c183c183c0000000000 00003c183c183c183c183c000000
0x13 sequence         3c183c183c183c183c0000000000 00003c183c183c183c183c000000
0x14 corner-and-A     3c183c183c183c183c0000000000 00003c183c183c183c183c000000
0x15 diagonal         3c183c183c183c183c0000000000 00003c183c183c183c183c000000
0x16 two-lines        3c183c183c183c183c3c3c3c3c3c 3c3c3c183c183c183c183c3c3c3c
0x17 line-sequence    3c183c183c183c183c0000000000 00003c183c183c183c183c000000
0x18 upper-half       ffffffffffffff00000000000000 ffffffffffffff00000000000000
0x19 lower-half       00000000000000ffffffffffffff 00000000000000ffffffffffffff
0x1A lower-eighth     000000000000000000000000ffff 000000000000000000000000ffff
0x1B quadrants        f0f0f0f0f0f0f00f0f0f0f0f0f0f f0f0f0f0f0f0f00f0f0f0f0f0f0f
0x1C half-its-own-way 3c183c183c183c183c3c3c3c3c3c 3c3c3c183c183c183c183c3c3c3c
0x1D half-too-thin    ff00000000000000000000000000 ffffff0000000000000000000000
0x41 letter           3c183c183c183c183c0000000000 00003c183c183c183c183c000000"
    for fixture in psf1-box-drawing psf2-box-drawing; do
        rm -f top.psf center.psf blank.psf
        font=$FX/$fixture.psf
        run_psf -i "$font"
        expect 0 "$(report "$font" "${fixture:3:1}" 256 8 9 1)$(drawing_line "$font" "by the Unicode table" 9)" ||
            return 1
        run_psf "$font" top.psf 14
        expect 0 "$(report "$font" "${fixture:3:1}" 256 8 9 1)" \
            "$(written top.psf 256 8 14 "" ", 8 line-drawing glyphs extended")" || return 1
        run_psf -q -a center "$font" center.psf 14
        while read -r number what top center; do
            [ -n "$number" ] || continue
            [ "$(glyph top.psf "$number")" = "$top" ] || { echo "$fixture $what, top"; return 1; }
            [ "$(glyph center.psf "$number")" = "$center" ] || { echo "$fixture $what, center"; return 1; }
        done <<<"$cases"
        psffont resize "$font" 14 center | cmp - center.psf || return 1
        run_psf --no-extend "$font" blank.psf 14
        expect 0 "$(report "$font" "${fixture:3:1}" 256 8 9 1)" "$(written blank.psf 256 8 14)" || return 1
        psffont resize "$font" 14 top no-extend | cmp - blank.psf || return 1
    done
    # every block element, U+2580 to U+259F, drawn as it is named, grows as its kind does; at
    # 24 lines each of the 32 changes: the upper eighth's 2 lines of 16 become 3, the last
    # quadrants' halves 12 lines each
    font=$FX/psf2-blocks.psf
    for height in 18 24 32; do
        for align in top center; do
            rm -f grown.psf
            run_psf -a $align "$font" grown.psf $height
            expect 0 "$(report "$font" 2 256 8 16 1)" "$(warnings "$font" grown.psf $height)" \
                "$(written grown.psf 256 8 $height "" "$(loss "$font" $height $align)")" || { echo "$height $align"; return 1; }
            psffont resize "$font" $height $align | cmp - grown.psf || { echo "$height $align"; return 1; }
            cp grown.psf "blocks-$height-$align.psf"
        done
    done
    [ "$(loss "$font" 24 top)" = ", 32 line-drawing glyphs extended" ] || return 1
    [ "$(glyph blocks-24-top.psf 0x94)" = "ffffff$(printf '00%.0s' $(seq 21))" ] || return 1
    [ "$(glyph blocks-24-top.psf 0x9F)" = "$(printf '0f%.0s' $(seq 12))$(printf 'ff%.0s' $(seq 12))" ] || return 1
    # shrinking extends nothing, and cellfit itself never does
    run_psf -q "$FX/psf1-box-drawing.psf" small.psf 6
    psffont resize "$FX/psf1-box-drawing.psf" 6 | cmp - small.psf
}

@test "without a table, a font laid out as the PC code page still has its frames joined as it grows, and another is padded blank" {
    make_fixtures
    # 14 lines, its strokes in columns 3 and 4 from line 6 up and down, a letter at 0xB5
    font=$FX/psf1-pc-layout.psf
    run_psf -i "$font"
    expect 0 "$(report "$font" 1 256 8 14 0)$(drawing_line "$font" "the PC code page's" 45)" || return 1
    run_psf -a center "$font" grown.psf 16
    expect 0 "$(report "$font" 1 256 8 14 0)" \
        "$(written grown.psf 256 8 16 "" ", 45 line-drawing glyphs extended")" || return 1
    psffont resize "$font" 16 center | cmp - grown.psf || return 1
    cases="
0xB3 vertical    18181818181818181818181818181818
0xDA down-right  000000000000001f1818181818181818
0xC0 up-right    181818181818181f0000000000000000
0xC5 cross       18181818181818ff1818181818181818
0xC4 horizontal  00000000000000ff0000000000000000
0xB0 shade       22882288228822882288228822882288
0xDF upper-half  ffffffffffffffff0000000000000000
0xDC lower-half  0000000000000000ffffffffffffffff
0xB5 letter      0010284482fe82828282828282000000"
    while read -r number what expected; do
        [ -n "$number" ] || continue
        [ "$(glyph grown.psf "$number")" = "$expected" ] || { echo "$what"; return 1; }
    done <<<"$cases"
    # a font without a table laid out otherwise, as ISO-8859 fonts are, grows as with
    # --no-extend, byte for byte; so does one whose cross at 0xC5 lacks its horizontal
    # stroke in the one line where it crosses, however like the PC code page it is otherwise
    for font in "$FX/psf1-256.psf" "$FX/psf1-pc-cross.psf"; do
        run_psf -i "$font"
        read -r height < <(psffont glyphs "$font" | awk 'NR == 1 { print $3 }')
        expect 0 "$(report "$font" 1 256 8 "$height" 0)$(drawing_line "$font" none)" || return 1
        for align in top center bottom; do
            run_psf -q -f -a "$align" "$font" tall.psf 20
            run_psf -q -f --no-extend -a "$align" "$font" blank.psf 20
            cmp tall.psf blank.psf || { echo "$font $align"; return 1; }
        done
    done
}

@test "default8x9's shades, their pattern broken by a repeated last line, carry on the pattern of their other lines" {
    font=/usr/share/consolefonts/default8x9.psf.gz
    require "default8x9 (console-setup-linux)" test -f "$font" || return 1
    # ░ ▒ ▓ at 0xB0 to 0xB2 repeat their 8th line as their 9th: at 14 lines the pattern of
    # the first 8 goes on past it, below (the default) or above it (bottom), and no run of
    # equal lines is longer than the shade's own two
    cases="
top    0xB0 2288228822882288882288228822
top    0xB1 55aa55aa55aa55aaaa55aa55aa55
top    0xB2 db77dbeedb77dbeeeedb77dbeedb
bottom 0xB0 8822882288228822882288228888
bottom 0xB1 aa55aa55aa55aa55aa55aa55aaaa
bottom 0xB2 eedb77dbeedb77dbeedb77dbeeee"
    while read -r align number expected; do
        [ -n "$align" ] || continue
        run_psf -q -f -a "$align" "$font" frame.psf 14
        [ "$(glyph frame.psf "$number")" = "$expected" ] || { echo "$align $number: $(glyph frame.psf "$number")"; return 1; }
    done <<<"$cases"
}

@test "tcvn8x16's letters at the places of ╤ and ╓ are padded blank as it grows, its line drawing extended" {
    font=/usr/share/consolefonts/tcvn8x16.psf.gz
    require "tcvn8x16 (console-setup-linux)" test -f "$font" || return 1
    # no table, laid out as the PC code page but for Vietnamese letters, of which 0xD1 and
    # 0xD6 have a dot below in the column of │ and a blank top line, as ╤ and ╓ have
    run_psf -q -a center "$font" grown.psf 20
    run_psf -q --no-extend -a center "$font" blank.psf 20
    for number in 0xD1 0xD6; do
        [ "$(glyph grown.psf "$number")" = "$(glyph blank.psf "$number")" ] || { echo "$number"; return 1; }
    done
    # ┬ at 0xC2 goes on down, │ at 0xB3 both ways
    [ "$(glyph grown.psf 0xC2)" = "00000000000000000000ff181818181818181818" ] &&
        [ "$(glyph grown.psf 0xB3)" = "1818181818181818181818181818181818181818" ]
}

@test "without a table, a letter at a line-drawing place is padded blank, and double lines drawn thin join" {
    make_fixtures
    # 14 lines grown to 16, centred. psf1-mixed-layout: the PC code page's layout, but for an
    # e with a dot below at 0xD1 (╤) and 0xD6 (╓), blank at the top and its dot where │ has
    # its stroke: no arm reaches the right, so it is a letter. psf2-thin-double: its double
    # lines one pixel thin (a single stroke beside a double one in column 3, ║ two wide).
    cases="
psf1-mixed-layout 0xD1 letter       0000000000007cc6fec0c67c00181800
psf1-mixed-layout 0xD6 letter       0000000000007cc6fec0c67c00181800
psf1-mixed-layout 0xC2 down-across  00000000000000ff1818181818181818
psf1-mixed-layout 0xB3 vertical     18181818181818181818181818181818
psf2-thin-double  0xB5 ╡            101010101010f010f010101010101010
psf2-thin-double  0xB6 ╢            24242424242424f42424242424242424
psf2-thin-double  0xB8 ╕            000000000000f010f010101010101010
psf2-thin-double  0xBD ╜            24242424242424f40000000000000000
psf2-thin-double  0xD1 ╤            000000000000ff10ff10101010101010
psf2-thin-double  0xD8 ╪            101010101010ff10ff10101010101010
psf2-thin-double  0xBA ║            66666666666666666666666666666666"
    for fixture in psf1-mixed-layout psf2-thin-double; do
        font=$FX/$fixture.psf
        count=$([ "$fixture" = psf1-mixed-layout ] && echo 44 || echo 46)
        run_psf -i "$font"
        expect 0 "$(report "$font" "${fixture:3:1}" 256 8 14 0)$(drawing_line "$font" "the PC code page's" "$count")" ||
            return 1
        run_psf -f -a center "$font" grown.psf 16
        psffont resize "$font" 16 center | cmp - grown.psf || return 1
    done
    while read -r fixture number what expected; do
        [ -n "$fixture" ] || continue
        run_psf -q -f -a center "$FX/$fixture.psf" grown.psf 16
        [ "$(glyph grown.psf "$number")" = "$expected" ] || { echo "$fixture $what"; return 1; }
    done <<<"$cases"
}

@test "--scale draws every pixel as a block, before the height change, as the oracle says" {
    make_fixtures
    count=0
    while IFS=$'\t' read -r name verdict version glyphs width height table; do
        [ "$verdict" = ok ] || continue
        for scale in 1 2 3x1 1x2 2x3; do
            across=${scale%x*} down=${scale#*x}
            new_width=$((width * across)) new_height=$((height * down))
            [ "$new_width" -le 64 ] && [ "$new_height" -le 128 ] || continue
            psffont scale "$FX/$name.psf" "$scale" >expected.psf
            rm -f out.psf
            run_psf -q --scale "$scale" "$FX/$name.psf" out.psf "$new_height"
            expect 0 || { echo "$name by $scale"; return 1; }
            same_bytes expected.psf out.psf || { echo "$name by $scale"; return 1; }
            # scale, then the height: one run, as the oracle does the two apart
            for align in top center; do
                [ $((new_height + 3)) -le 128 ] || continue
                run_psf -qf -a "$align" --scale "$scale" "$FX/$name.psf" out.psf $((new_height + 3))
                psffont resize expected.psf $((new_height + 3)) "$align" | cmp - out.psf ||
                    { echo "$name by $scale, grown, $align"; return 1; }
            done
            count=$((count + 1))
        done
        # a scale of 1 is the font itself
        run_psf -qf --scale 1x1 "$FX/$name.psf" out.psf "$height"
        cmp "$FX/$name.psf" out.psf || { echo "$name by 1"; return 1; }
    done <"$FX/manifest.tsv"
    [ "$count" -ge 60 ]
}

@test "--scale: the Unicode table is kept, a PSF1 font wider than 8 becomes PSF2 with the same entries" {
    require "psfgettable (kbd)" command -v psfgettable || return 1
    make_fixtures
    for name in psf1-256-table psf1-512-sequences psf1-sequences-bit psf1-box-drawing psf2-w8 psf2-w9; do
        font=$FX/$name.psf
        for scale in 1x2 2 3x1; do
            rm -f out.psf
            run_psf -f --scale "$scale" "$font" out.psf 16
            [ "$status" -eq 0 ] || { cat stderr; return 1; }
            # the same characters and sequences for every glyph, and by kbd's own reader for
            # the fonts it reads (not PSF1 modes 4 and over)
            [ "$(psffont entries "$font")" = "$(psffont entries out.psf)" ] || { echo "$name by $scale"; return 1; }
            [ "$(psffont entries out.psf)" != None ] || return 1
            case $name in psf1-512-sequences | psf1-sequences-bit | psf1-box-drawing) continue ;; esac
            psfgettable "$font" before.txt >/dev/null && psfgettable out.psf after.txt >/dev/null ||
                return 1
            cmp <(grep -v '^#' before.txt) <(grep -v '^#' after.txt) || { echo "$name by $scale"; return 1; }
            case $name-$scale in
            psf1-*-1x2) [ "$(od -An -tx1 -N2 out.psf | tr -d ' ')" = 3604 ] || return 1 ;;
            *) [ "$(od -An -tx1 -N4 out.psf | tr -d ' ')" = 72b54a86 ] || return 1 ;;
            esac
        done
    done
    # a PSF2 table, and what follows it, byte for byte
    run_psf -f --scale 2 "$FX/psf2-trailing.psf" out.psf 32
    cmp <(tail -c "$(($(stat -c %s "$FX/psf2-trailing.psf") - 32 - 256 * 16))" "$FX/psf2-trailing.psf") \
        <(tail -c "$(($(stat -c %s out.psf) - 32 - 256 * 64))" out.psf)
}

@test "--scale past 64x128 is refused before anything is written" {
    make_fixtures
    printf 'old' >existing
    # font; scale; what the scaled font would be
    while IFS='|' read -r name scale would; do
        for outfile in existing new.psf; do
            run_psf -f --scale "$scale" "$FX/$name.psf" "$outfile" 16
            expect 1 "$(report "$FX/$name.psf" 2 256 "${name#psf2-w}" 8 0)" \
                "cellfit-psf: $FX/$name.psf: scaled by $scale it would be $would, past 64x128\n" ||
                { echo "$name by $scale"; return 1; }
            [ ! -e new.psf ] && [ "$(cat existing)" = old ] || return 1
        done
    done <<'CASES'
psf2-w33|2x1|66x8
psf2-w32|3x2|96x16
CASES
    # the largest, 64x128, is written
    run_psf -qf --scale 4x2 "$FX/psf2-w16-h64.psf" out.psf 128
    [ "$status" -eq 0 ] && [ "$(psffont glyphs out.psf 2>/dev/null | head -1)" = "256 64 128" ] || return 1
    run_psf -f --scale 1x3 "$FX/psf2-w16-h64.psf" out.psf 16
    expect 1 "$(report "$FX/psf2-w16-h64.psf" 2 256 16 64 1)" \
        "cellfit-psf: $FX/psf2-w16-h64.psf: scaled by 1x3 it would be 16x192, past 64x128\n"
}

# The lines of -i --screen WxH [--scale S] about FONT, worked out apart by the oracle: the
# sizes the font is installed at, then for each scale within 64x128 the cell, an installed
# size that draws it with a smaller factor, and the heights from 4 to 128 nearest it that fill
# the screen, the padded and the cut one, each cut's loss where it loses least, the cheapest
# first; and what each past 32 needs, and what of this system refuses it.
screen_lines() {
    psffont screen "$1" "${2%x*}" "${2#*x}" "${3:-1}" | sed 's/$/\\n/' | tr -d '\n'
}

@test "-i --screen: columns, rows, what is left over and the heights that fill real screens" {
    make_fixtures
    # fixture; its version, glyphs, width, height, table
    for font in psf2-w8:2:256:8:16:1 psf2-w12:2:256:12:24:1 psf2-w9:2:512:9:18:1 psf2-w16-h64:2:256:16:64:1; do
        IFS=: read -r name version glyphs width height table <<<"$font"
        for screen in 1366x768 1920x1080 2560x1440 2880x1800 3840x2160 640x480 1087x1087; do
            run_psf -i --screen "$screen" "$FX/$name.psf"
            expect 0 "$(report "$FX/$name.psf" "$version" "$glyphs" "$width" "$height" "$table")" \
                "$(grep 'line drawing' stderr | sed 's/$/\\n/')" \
                "$(screen_lines "$FX/$name.psf" "$screen")" \
                "$(warnings "$FX/$name.psf" "$FX/$name.psf" "$height")" || { echo "$name on $screen"; return 1; }
        done
    done
    # the figures themselves, for one font and screen, as a user reads them
    run_psf -i --screen 1920x1080 "$FX/psf2-w8.psf"
    grep -q ': on a 1920x1080 screen, as it is (8x16): 240 columns and 67 rows, 0 pixel columns and 8 pixel lines left over$' stderr
    grep -q ': on a 1920x1080 screen, as it is at 18 lines (8x18): 240 columns and 60 rows, 0 pixel columns and 0 pixel lines left over; padded by 2 blank lines$' stderr
    grep -q ': on a 1920x1080 screen, as it is at 15 lines (8x15): 240 columns and 72 rows, 0 pixel columns and 0 pixel lines left over; cut by 1 line with --align least-loss: ' stderr
    grep -q ': on a 1920x1080 screen, --scale 2 (16x32): 120 columns and 33 rows, 0 pixel columns and 24 pixel lines left over$' stderr
    grep -q ': on a 1920x1080 screen, --scale 2 at 36 lines (16x36): 120 columns and 30 rows, 0 pixel columns and 0 pixel lines left over; padded by 4 blank lines; over 32 lines, it needs Linux 6.12 with kbd 2.7.1 (Debian 13)' stderr
    # fills exactly as it is: no height to change to
    run_psf -i --screen 1920x1600 "$FX/psf2-w8.psf"
    ! grep -q 'as it is at' stderr || return 1
    # scaled first, each line is still labelled by a scale of the font given, the one the run
    # made called the scaled font, and a scale of two factors first
    psffont scale "$FX/psf2-w8.psf" 2 >scaled.psf
    run_psf -i --scale 2 --screen 3840x2160 "$FX/psf2-w8.psf"
    expect 0 "$(report "$FX/psf2-w8.psf" 2 256 8 16 1)cellfit-psf: $FX/psf2-w8.psf: scaled 2x2: PSF2 font, 256 glyphs of 16x32\n" \
        "$(grep 'line drawing' stderr | sed 's/$/\\n/')" \
        "$(screen_lines "$FX/psf2-w8.psf" 3840x2160 2)" "$(warnings scaled.psf "$FX/psf2-w8.psf" 32)"
    grep -q ': on a 3840x2160 screen, as it is (8x16): 480 columns and 135 rows, 0 pixel columns and 0 pixel lines left over$' stderr
    grep -q ': on a 3840x2160 screen, --scale 2, the scaled font (16x32): 240 columns and 67 rows, 0 pixel columns and 16 pixel lines left over$' stderr
    grep -q ': on a 3840x2160 screen, --scale 2, the scaled font, at 30 lines (16x30): 240 columns and 72 rows' stderr
    ! grep -q 'as it is at\|--scale 4, the' stderr || return 1
    run_psf -i --scale 3x1 --screen 3840x2160 "$FX/psf2-w8.psf"
    [ "$(grep -m1 ' screen, ' stderr)" = "cellfit-psf: $FX/psf2-w8.psf: on a 3840x2160 screen, --scale 3x1, the scaled font (24x16): 160 columns and 135 rows, 0 pixel columns and 0 pixel lines left over" ] || return 1
    [ "$(grep ' screen, ' stderr | tr '\n' '|')" = "$(screen_lines "$FX/psf2-w8.psf" 3840x2160 3x1 | sed 's/\\n/|/g')" ] || return 1
    # not on a framebuffer console, and no --screen: nothing is guessed
    run_psf -i "$FX/psf2-w8.psf"
    ! grep -q screen stderr || return 1
    # what is no screen
    for screen in 1920 1920x 0x1080 1920x0 x1080 1920x1080x2 65536x100 ' 1920x1080' 1920,1080; do
        run_psf -i --screen "$screen" "$FX/psf2-w8.psf"
        [ "$status" -eq 2 ] && grep -q -- '--screen must be WIDTHxHEIGHT in pixels, each from 1 to 65535$' stderr ||
            { echo "$screen"; cat stderr; return 1; }
    done
    run_psf --screen 1920x1080 "$FX/psf2-w8.psf" out.psf 16
    expect 2 "cellfit-psf: --screen needs --info: it tells how the font fits a screen\n$TRY"
}

@test "-i --screen names the sizes a font is installed at, a scale of one that draws a cell finer, what each needs and what each cut loses" {
    require "Terminus at 24x12 (console-setup-linux)" test -f /usr/share/consolefonts/Uni3-Terminus24x12.psf.gz || return 1
    local dir=/usr/share/consolefonts name font screen scale
    for name in Lat15-Terminus16 Uni3-TerminusBold32x16 Uni3-Terminus24x12; do
        font=$dir/$name.psf.gz
        for screen in 1366x768 1920x1080 2560x1440 2880x1800 3840x2160; do
            for scale in 1 2; do
                run_psf -i --scale "$scale" --screen "$screen" "$font"
                [ "$status" -eq 0 ] || return 1
                diff <(grep ' screen, ' stderr) <(screen_lines "$font" "$screen" "$scale" | sed 's/\\n/\n/g') ||
                    { echo "$name on $screen, --scale $scale"; return 1; }
            done
        done
    done
    # the figures, as a user reads them: Debian's own 16x32 first, and on a 4K screen Terminus
    # 32x16 doubled where Terminus 16 would be scaled by 4
    run_psf -i --screen 3840x2160 "$dir/Lat15-Terminus16.psf.gz"
    grep -q ': on a 3840x2160 screen, Lat15-Terminus32x16 (16x32): 240 columns and 67 rows, 0 pixel columns and 16 pixel lines left over$' stderr
    grep -q ': on a 3840x2160 screen, Lat15-Terminus32x16 --scale 2 (32x64): 120 columns and 33 rows, 0 pixel columns and 48 pixel lines left over; the cell of --scale 4, drawn at 32 lines; over 32 lines, it needs Linux 6.12 with kbd 2.7.1 (Debian 13)' stderr
    [ "$(grep -c ' screen, Lat15-Terminus[0-9x]* (' stderr)" -ge 7 ] || return 1
    [ "$(grep -n ' screen, Lat15-Terminus32x16 (' stderr | cut -d: -f1)" -lt "$(grep -n ' screen, as it is (' stderr | cut -d: -f1)" ] || return 1
    # a cut's loss where it loses least: Terminus 16 scaled by 7 and cut to 96 lines loses
    # its descenders, 16 scaled lines of them
    run_psf -i --screen 2560x1440 "$dir/Lat15-Terminus16.psf.gz"
    grep -q ': on a 2560x1440 screen, --scale 7 at 96 lines (56x96): 45 columns and 15 rows, 40 pixel columns and 0 pixel lines left over; cut by 16 lines with --align least-loss: 4466 lit pixels lost in 32 glyphs;' stderr
    [ "$(psffont loss <(psffont scale "$dir/Lat15-Terminus16.psf.gz" 7) 96 least-loss)" = ", 16 scan lines dropped at the bottom: 4466 lit pixels lost in 32 glyphs" ] || return 1
    # what this system's setfont refuses is said, by its version
    if setfont -V 2>/dev/null | grep -q 'kbd 2\.5\.1$'; then
        grep -q '(56x96): .*; this system.s setfont of kbd 2\.5\.1 refuses it$' stderr || return 1
    fi
}

@test "-i --screen says what a kernel before Linux 6.12 refuses, and says nothing of a setfont it cannot run" {
    make_fixtures
    require "setarch, to run as an older kernel" setarch "$(uname -m)" --uname-2.6 true || return 1
    local expected
    runner=(setarch "$(uname -m)" --uname-2.6)
    run_psf -i --screen 3840x2160 "$FX/psf2-w8.psf"
    expected=$(setarch "$(uname -m)" --uname-2.6 python3 "$SOURCE_DIR/tests/psffont.py" screen "$FX/psf2-w8.psf" 3840 2160)
    [ "$status" -eq 0 ] && [ "$(grep ' screen, ' stderr)" = "$expected" ] || return 1
    grep -q "(16x36): .*; this system's Linux 2\.6\.[0-9]* \(and setfont of kbd [0-9.]* refuse\|refuses\) it$" stderr
    grep -q "(16x30): .*least-loss: [0-9]* lit pixels lost in [0-9]* glyphs$" stderr
    # no setfont on PATH: its version is not told, and a kernel that takes it, nothing refuses
    mkdir empty
    runner=(env PATH="$BASE/empty")
    run_psf -i --screen 3840x2160 "$FX/psf2-w8.psf"
    expected=$(PATH=$BASE/empty "$(python3 -c 'import sys; print(sys.executable)')" "$SOURCE_DIR/tests/psffont.py" screen "$FX/psf2-w8.psf" 3840 2160)
    [ "$status" -eq 0 ] && [ "$(grep ' screen, ' stderr)" = "$expected" ] || return 1
    grep -q "(16x36): .*(Debian 13)$" stderr
    ! grep -q "setfont of kbd" stderr || return 1
}

redrawn() {
    python3 "$SOURCE_DIR/tests/redrawn_fonts.py" "$@"
}

@test "--redraw: a 1-pixel stroke stays 1 pixel at 1.5 and 2 times, a 2-pixel one scales, diagonals stay whole" {
    redrawn strokes thin.psf 8
    redrawn strokes bold.psf 8 bold
    # font; cell; options; glyph; each row's lit pixels, as many rows as have them
    while IFS='|' read -r font cell options glyph expected; do
        rm -f out.psf
        # shellcheck disable=SC2086
        run_psf -q $options --redraw "$font.psf" out.psf "$cell"
        expect 0 || { echo "$font to $cell"; return 1; }
        [ "$(redrawn picture out.psf "$glyph" | grep '#' | sort -u | paste -sd ' ')" = "$expected" ] ||
            { echo "$font to $cell $options, glyph $glyph:"; redrawn picture out.psf "$glyph"; return 1; }
    done <<'CASES'
thin|12x12||0|.....#......
thin|16x16||0|.......#........
thin|16x32|--weight thin|0|.......#........
thin|16x32||0|......##........
thin|16x32|--weight scaled|0|......##........
thin|12x24|--weight scaled|0|.....#......
bold|16x16||0|......####......
bold|16x16|--weight thin|0|......####......
bold|24x24||0|.........######.........
CASES
    # the diagonals of an X stay one part, however it is drawn
    for cell in 12x12 16x16 20x20 24x24 16x32 40x40 6x6 4x4; do
        for font in thin bold; do
            run_psf -qf --redraw "$font.psf" out.psf "$cell"
            [ "$(redrawn parts out.psf 2)" = 1 ] || { echo "$font to $cell"; redrawn picture out.psf 2; return 1; }
            [ "$(redrawn parts out.psf 3)" = 1 ] || { echo "$font to $cell"; redrawn picture out.psf 3; return 1; }
        done
    done
}

@test "--redraw keeps the glyph count and the Unicode table byte for byte, and a redraw to the font's own cell changes nothing" {
    make_fixtures
    redrawn strokes strokes.psf 16
    rest() { tail -c +$((32 + 512 * $2 * $3 + 1)) "$1"; }
    for cell in 12x24 16x32 8x20 6x12 24x48; do
        rm -f out.psf
        run_psf -q --redraw strokes.psf out.psf "$cell"
        expect 0 || return 1
        width=${cell%x*} height=${cell#*x}
        [ "$(psffont glyphs out.psf 2>/dev/null | head -1)" = "512 $width $height" ] || { echo "$cell"; return 1; }
        cmp <(rest strokes.psf 16 1) <(rest out.psf "$height" $(((width + 7) / 8))) || { echo "$cell"; return 1; }
    done
    # a PSF1 font made wider is PSF2, its table entry for entry, as --scale writes it
    font=$FX/psf1-512-sequences.psf
    [ "$(psffont glyphs "$font" 2>/dev/null | head -1)" = "512 8 8" ] || return 1
    run_psf -qf --redraw "$font" out.psf 12x24
    [ "$(od -An -tx1 -N4 out.psf | tr -d ' ')" = 72b54a86 ] || return 1
    [ "$(psffont entries "$font")" = "$(psffont entries out.psf)" ] || return 1
    # kept 8 wide, it stays PSF1, its table byte for byte
    run_psf -qf --redraw "$font" out.psf 24
    [ "$(od -An -tx1 -N2 out.psf | tr -d ' ')" = 3604 ] || return 1
    [ "$(stat -c %s out.psf)" -eq $(($(stat -c %s "$font") + 512 * 16)) ] || return 1
    cmp <(tail -c +$((4 + 512 * 8 + 1)) "$font") <(tail -c +$((4 + 512 * 24 + 1)) out.psf) || return 1
    # the same cell: the same bytes, the header's as well, given as a height or a cell
    for name in psf1-256 psf2-w8 psf2-w9 psf1-512-sequences psf2-trailing; do
        read -r _ width height < <(psffont glyphs "$FX/$name.psf" 2>/dev/null | head -1)
        for cell in "$height" "${width}x$height"; do
            run_psf -qf --redraw "$FX/$name.psf" out.psf "$cell"
            expect 0 && same_bytes "$FX/$name.psf" out.psf || { echo "$name to $cell"; return 1; }
        done
    done
}

@test "--redraw past 64x128 is refused before the font is read or anything is written" {
    printf 'old' >existing
    for outfile in existing new.psf; do
        for cell in 65x128 64x129 1000000000000000000000x16; do
            run_psf -f --redraw ./missing "$outfile" "$cell"
            expect 1 "cellfit-psf: $cell: a font is redrawn in a cell from 4x4 to 64x128\n" || return 1
            [ ! -e new.psf ] && [ "$(cat existing)" = old ] || return 1
        done
    done
    # the largest cell is written
    redrawn strokes strokes.psf 16
    run_psf -qf --redraw strokes.psf out.psf 64x128
    expect 0 && [ "$(psffont glyphs out.psf 2>/dev/null | head -1)" = "512 64 128" ]
}

@test "--redraw: line drawing still reaches the edges it reached, blocks fill the new cell" {
    make_fixtures
    font=$FX/psf1-box-drawing.psf
    for cell in 12x24 16x32 10x20 8x24; do
        run_psf -qf --redraw "$font" out.psf "$cell"
        expect 0 || return 1
        # every line-drawing glyph that reached an edge of the old cell reaches it in the new,
        # every row of a block is full or blank as the block's rows were
        redrawn edges "$font" out.psf || { echo "$cell"; return 1; }
    done
}

