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
    printf 'cellfit-psf: %s: PSF%s font, %s glyphs of %sx%s, %s%s\\n' "$1" "$2" "$3" "$4" "$5" \
        "$table" "${7:-}"
}

# written NAME GLYPHS WIDTH HEIGHT [", gzipped"] [LOSS]: the line about a font written.
written() {
    printf 'cellfit-psf: %s: written, %s glyphs of %sx%s%s%s\\n' "$1" "$2" "$3" "$4" "${5:-}" "${6:-}"
}

# warnings FILE NAME HEIGHT and loss FILE HEIGHT ALIGN: what the oracle says they are, the
# warnings' line ends written \n, as expect takes them.
warnings() {
    psffont warnings "$@" | sed 's/$/\\n/' | tr -d '\n'
}
loss() {
    psffont loss "$@"
}

USAGE='usage: cellfit-psf [-fqhV] [-a top|bottom|center|least-loss] infile outfile height\n'

@test "options: help and version on standard output, anything wrong the usage line or one reason" {
    make_fixtures
    help_lines=$(printf "$USAGE" && "$CELLFIT_PSF" --help | tail -n +2)
    fx=$FX/psf1-256.psf
    # arguments; status; standard output (help, version or nothing); standard error
    option_cases run_psf "$help_lines" "cellfit-psf (Cellfit) $(project_version)" out.psf <<CASES
;255;;$USAGE
a;255;;$USAGE
a b;255;;$USAGE
a b 8 extra;255;;$USAGE
-x a b 8;255;;$USAGE
--nope a b 8;255;;$USAGE
-a;255;;$USAGE
-h;0;help;
--help;0;help;
-h a b 8;0;help;
-V;0;version;
--version;0;version;
--align=middle $fx out.psf 14;255;;cellfit-psf: middle: alignment must be top, bottom, center or least-loss\n
-a center missing out.psf 33;255;;cellfit-psf: 33: new height must be from 4 to 32 scan lines\n
-q $fx out.psf 14;0;;
--quiet $FX/psf2-w6.psf out.psf 4;0;;$(warnings "$FX/psf2-w6.psf" "$FX/psf2-w6.psf" 4)
-q missing out.psf 14;255;;cellfit-psf: missing: No such file or directory\n
-qa least-loss -- $fx out.psf 14;0;;
CASES
    # every option the help names is taken
    for option in --align --force --quiet --help --version -a -f -q -h -V; do
        grep -qe " $option" <<<"$help_lines" || { echo "help lacks $option"; return 1; }
    done
}

@test "every fixture font is converted to 4, 14 and 32 scan lines as the oracle says" {
    make_fixtures
    count=0
    while IFS=$'\t' read -r name verdict version glyphs width height table; do
        [ "$verdict" = ok ] || continue
        for new in 4 14 32; do
            rm -f out.psf
            run_psf "$FX/$name.psf" out.psf "$new"
            expect 0 "$(report "$FX/$name.psf" "$version" "$glyphs" "$width" "$height" "$table")" \
                "$(warnings "$FX/$name.psf" "$FX/$name.psf" "$new")" \
                "$(written out.psf "$glyphs" "$width" "$new" "" "$(loss "$FX/$name.psf" "$new" top)")" ||
                { echo "$name at $new"; return 1; }
            same_bytes "$FX/$name.at$new" out.psf || { echo "$name at $new"; return 1; }
        done
        count=$((count + 1))
    done <"$FX/manifest.tsv"
    [ "$count" -ge 20 ]
}

@test "bad input gets one line, status 255, and no output file" {
    make_fixtures
    printf 'old' >existing
    head -c $((5 << 20)) /dev/zero | gzip -c >bomb.gz
    head -c $(((4 << 20) + 1)) /dev/zero >huge
    gzip -c "$FX/psf2-w8.psf" >font.gz
    head -c 300 font.gz >truncated.gz
    # a byte in the middle of the packed data turned
    python3 -c 'import sys; d = bytearray(open(sys.argv[1], "rb").read()); d[len(d) // 2] ^= 0x55; sys.stdout.buffer.write(d)' font.gz >corrupt.gz
    { cat font.gz; printf 'trailing'; } >trailing.gz
    cases=$(awk -F'\t' '$2 == "bad" { print "fx/" $1 ".psf|" $3 }' "$FX/manifest.tsv")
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
    cases+=$'\n'"trailing.gz|corrupt gzip data"
    cases+=$'\n'"missing|No such file or directory"
    cases+=$'\n'".|Is a directory"
    while IFS='|' read -r infile reason; do
        [[ $infile == fx/* ]] && infile=$BASE/$infile
        for outfile in new.psf existing; do
            run_psf "$infile" "$outfile" 14
            expect 255 "cellfit-psf: $infile: $reason\n" || return 1
        done
        [ ! -e new.psf ] || return 1
        [ "$(cat existing)" = old ] || return 1
    done <<<"$cases"
}

@test "a height outside 4 to 32 is refused before the font is read, and no file is touched" {
    make_fixtures
    printf 'old' >existing
    for height in 33 3 0 abc -8 99999999999; do
        for infile in "$FX/psf1-256.psf" missing; do
            run_psf "$infile" existing "$height"
            expect 255 "cellfit-psf: $height: new height must be from 4 to 32 scan lines\n" || return 1
        done
    done
    [ "$(cat existing)" = old ]
}

@test "gzip: known by content, written for a .gz name, the same bytes every time" {
    make_fixtures
    gzip -9c "$FX/psf2-w9.psf" >packed.psf # no .gz in the name: the content tells
    run_psf packed.psf out.psf.gz 14
    expect 0 "$(report packed.psf 2 512 9 18 1 ", gzipped")" "$(warnings packed.psf packed.psf 14)" \
        "$(written out.psf.gz 512 9 14 ", gzipped" "$(loss packed.psf 14 top)")"
    gzip -dc out.psf.gz | cmp - "$FX/psf2-w9.at14"
    # no file name (flags 0) and no time stamp (0) in the gzip header
    [ "$(od -An -tx1 -j 3 -N 5 out.psf.gz | tr -d ' ')" = 0000000000 ]
    # the extra flags say best compression, as gzip -9n says (the system byte is zlib's own)
    [ "$(od -An -tx1 -j 8 -N 1 out.psf.gz | tr -d ' ')" = 02 ]
    mv out.psf.gz first.psf.gz
    sleep 1
    run_psf packed.psf out.psf.gz 14
    expect 0 "$(report packed.psf 2 512 9 18 1 ", gzipped")" "$(warnings packed.psf packed.psf 14)" \
        "$(written out.psf.gz 512 9 14 ", gzipped" "$(loss packed.psf 14 top)")"
    same_bytes first.psf.gz out.psf.gz
    # gzip joins members when files are packed one after the other; they are one font
    head -c 1000 "$FX/psf2-w8.psf" | gzip -c >joined
    tail -c +1001 "$FX/psf2-w8.psf" | gzip -c >>joined
    run_psf joined plain.psf 32
    expect 0 "$(report joined 2 256 8 16 1 ", gzipped")" "$(written plain.psf 256 8 32)"
    same_bytes "$FX/psf2-w8.at32" plain.psf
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
                "$(written out.psf 512 8 16)" || return 1
            psffont resize "$FX/psf1-512.psf" 16 | cmp - out.psf || return 1
        else
            expect 255 "$(report "$FX/psf1-512.psf" 1 512 8 14 0)" "${QUESTION/\%s/out.psf}" \
                "Processing terminated\n" || return 1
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
    expect 255 "$(report "$FX/psf2-w12.psf" 2 256 12 24 1)" "$(warnings "$FX/psf2-w12.psf" "$FX/psf2-w12.psf" 8)" \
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
    expect 255 "$(report "$FX/psf2-w16.psf" 2 512 16 32 1)" "$(warnings "$FX/psf2-w16.psf" "$FX/psf2-w16.psf" 32)" \
        "${QUESTION/\%s/full/out.psf}" \
        "cellfit-psf: full/out.psf: No space left on device\n"
    [ "$(cat listing-after)" = out.psf ]
}

# glyph_count FILE: the glyph count in a PSF2 header, the file gzipped or not.
glyph_count() {
    gzip -dcf "$1" | od -An -tu4 -j 16 -N 4 | tr -d ' '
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
        heard+=$(warnings "$kind" "$kind" "$height")
        run_psf "$kind" "$outfile" "$height"
        if [ "$reason" = - ]; then
            expect 0 "$heard" "$(written "$outfile" "$glyphs" "${width_height%x*}" "$height" "$packing" \
                "$(loss "$kind" "$height" top)")" || { echo "$kind"; return 1; }
            psffont resize "$kind" "$height" | cmp - <(gzip -dcf "$outfile") || { echo "$kind"; return 1; }
        else
            expect 255 "$heard" "cellfit-psf: $kind: $reason\n" || { echo "$kind"; return 1; }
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
}

@test "every alignment cuts and pads as the oracle says, and the loss it reports is measured" {
    make_fixtures
    # the oracle's own figure for the fixture made for it: neither top, bottom nor center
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
            "$(warnings "$font" "$font" "$height")" \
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
CASES
    # the four cuts of the same font are four different fonts
    [ "$(md5sum psf2-least-loss-10-*.psf | cut -d' ' -f1 | sort -u | wc -l)" -eq 4 ]
}

@test "a refused height leaves an existing outfile unopened" {
    need_strace
    make_fixtures
    printf 'old' >existing
    for height in 3 33 abc; do
        "${traced[@]}" -f -s 200 -o trace -e trace=%file,%desc "$CELLFIT_PSF" "$FX/psf2-w8.psf" existing "$height" \
            </dev/null >/dev/null 2>&1 || true
        grep -q 'new height must be' trace || { echo "no refusal in the trace"; return 1; }
        ! grep -v '^[0-9]* execve(' trace | grep '"existing"' || return 1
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
            "$(written ./-out.psf 256 8 14 "" "$(loss "$FX/psf2-w8.psf" 14 top)")" || return 1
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
$CELLFIT_PSF|- existing.psf 14|$FX/psf2-w8.psf|2>&-|255
$CELLFIT_PSF|missing existing.psf 14|/dev/null|2>&-|255
$CELLFIT_PSF|$FX/psf2-w8.psf existing.psf 14|/dev/null|2>&-|255
$CELLFIT_PSF|$FX/psf2-w8.psf existing.psf 14|/dev/null|<&- 2>&-|255
$CELLFIT_SHEET|missing existing.png|/dev/null|2>&-|255
$CELLFIT_SHEET|- existing.png|/dev/null|<&- 2>&-|255
CASES
}

@test "- reads standard input and writes standard output; --force replaces without asking" {
    make_fixtures
    fx=$FX/psf2-w8.psf
    lost=$(loss "$fx" 14 top)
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
    expect 255 "$heard" "cellfit-psf: existing: exists; with the font from standard input, only --force replaces it\n"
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
