#!/usr/bin/env bats
# cellfit-psf: PSF fonts, gzipped or not, through the real binary.

load helpers

QUESTION='Overwrite output file %s ? (y/n)\n'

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

written() {
    printf 'cellfit-psf: %s: written, %s glyphs of %sx%s%s\\n' "$1" "$2" "$3" "$4" "${5:-}"
}

@test "a wrong argument count gives the usage line" {
    for args in "" "a" "a b" "a b 8 extra"; do
        # shellcheck disable=SC2086
        run_psf $args
        expect 255 "usage: cellfit-psf infile outfile height\n" || return 1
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
                "$(written out.psf "$glyphs" "$width" "$new")" || { echo "$name at $new"; return 1; }
            same_bytes "$FX/$name.at$new" out.psf || { echo "$name at $new"; return 1; }
        done
        count=$((count + 1))
    done <"$FX/manifest.tsv"
    [ "$count" -ge 10 ]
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

@test "a height outside 4 to 32 is refused after the report, and no file is touched" {
    make_fixtures
    printf 'old' >existing
    for height in 33 3 0 abc -8 99999999999; do
        run_psf "$FX/psf1-256.psf" existing "$height"
        expect 255 "$(report "$FX/psf1-256.psf" 1 256 8 16 0)" \
            "cellfit-psf: $height: new height must be from 4 to 32 scan lines\n" || return 1
    done
    [ "$(cat existing)" = old ]
}

@test "gzip: known by content, written for a .gz name, the same bytes every time" {
    make_fixtures
    gzip -9c "$FX/psf2-w9.psf" >packed.psf # no .gz in the name: the content tells
    run_psf packed.psf out.psf.gz 14
    expect 0 "$(report packed.psf 2 512 9 18 1 ", gzipped")" "$(written out.psf.gz 512 9 14 ", gzipped")"
    gzip -dc out.psf.gz | cmp - "$FX/psf2-w9.at14"
    # no file name (flags 0) and no time stamp (0) in the gzip header
    [ "$(od -An -tx1 -j 3 -N 5 out.psf.gz | tr -d ' ')" = 0000000000 ]
    # the extra flags say best compression, as gzip -9n says (the system byte is zlib's own)
    [ "$(od -An -tx1 -j 8 -N 1 out.psf.gz | tr -d ' ')" = 02 ]
    mv out.psf.gz first.psf.gz
    sleep 1
    run_psf packed.psf out.psf.gz 14
    expect 0 "$(report packed.psf 2 512 9 18 1 ", gzipped")" "$(written out.psf.gz 512 9 14 ", gzipped")"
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
    expect 255 "$(report "$FX/psf2-w12.psf" 2 256 12 24 1)" "${QUESTION/\%s/out.psf}" \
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
    expect 255 "$(report "$FX/psf2-w16.psf" 2 512 16 32 1)" "${QUESTION/\%s/full/out.psf}" \
        "cellfit-psf: full/out.psf: No space left on device\n"
    [ "$(cat listing-after)" = out.psf ]
}

# glyph_count FILE: the glyph count in a PSF2 header, the file gzipped or not.
glyph_count() {
    gzip -dcf "$1" | od -An -tu4 -j 16 -N 4 | tr -d ' '
}

@test "the limits at their exact values: 4 MiB in, packed or not, and 16 MiB out" {
    # font (made at test time), new height, and the reason it is refused (- for none)
    while IFS='|' read -r kind height reason; do
        psffont large "$kind" "$kind"
        rm -f out.psf
        glyphs=$(glyph_count "$kind")
        packed=""
        [[ $kind != 4mib-*packed ]] || packed=", gzipped"
        width_height=$(gzip -dcf "$kind" | od -An -tu4 -j 24 -N 8 | awk '{ print $2 "x" $1 }')
        if [ "$reason" = - ]; then
            run_psf "$kind" out.psf "$height"
            expect 0 "cellfit-psf: $kind: PSF2 font, $glyphs glyphs of $width_height, no Unicode table$packed\n" \
                "$(written out.psf "$glyphs" "${width_height%x*}" "$height")" || { echo "$kind"; return 1; }
            psffont resize "$kind" "$height" | cmp - out.psf || { echo "$kind"; return 1; }
        else
            run_psf "$kind" out.psf "$height"
            expect 255 "cellfit-psf: $kind: PSF2 font, $glyphs glyphs of $width_height, no Unicode table$packed\n" \
                "cellfit-psf: $kind: $reason\n" || { echo "$kind"; return 1; }
            [ ! -e out.psf ] || return 1
        fi
    done <<'CASES'
4mib|4|-
4mib-packed|4|-
4mib-unpacked|4|-
16mib-at-32|32|-
16mib-at-32-and-1|32|the new font would be bigger than 16 MiB
CASES
    [ "$(stat -c %s 4mib)" -eq $((4 << 20)) ] && [ "$(stat -c %s 4mib-packed)" -eq $((4 << 20)) ]
    run_psf 16mib-at-32 exact.psf 32
    [ "$(stat -c %s exact.psf)" -eq $((16 << 20)) ]
}
