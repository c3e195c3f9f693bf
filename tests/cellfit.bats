#!/usr/bin/env bats
# cellfit converting into a new file: its messages, exit status and files.

load helpers

@test "a wrong argument count gives the usage text and opens no file" {
    printf 'old' >existing
    for args in "" "a" "a b" "a b 8 extra" "$SAMPLE existing 8 x"; do
        # shellcheck disable=SC2086
        run_cellfit $args
        expect 255 "$BANNER$USAGE" || { echo "with arguments: '$args'"; return 1; }
    done
    [ "$(cat existing)" = old ]
    [ "$(listing)" = "$(printf 'existing\nexpected-stderr\nstderr\nstdout')" ]
}

@test "converts fonts to every kind of new height" {
    fontbytes pattern 4096 >h16
    fontbytes pattern $((14 * 256 + 16)) >h14-rest
    fontbytes pattern 8447 >largest
    fontbytes pattern 512 >h2
    fontbytes pattern 100 >h0
    # infile, input height, height argument, new height
    while read -r infile old arg new; do
        rm -f out.font
        printf -v arg '%b' "$arg" # \n, \v, \f and \r stand for those characters
        run_cellfit "$infile" out.font "$arg"
        expect 0 "$BANNER" "$(input_height "$old")" "$CREATED" || { echo "case: $infile $arg"; return 1; }
        fontbytes resize "$infile" "$new" >expected.font
        same_bytes expected.font out.font || { echo "case: $infile $arg"; return 1; }
        [ "$(file_mode out.font)" = 644 ]
    done <<'CASES'
        h16      16 14    14
        h16      16 20    20
        h16      16 16    16
        h16      16 4     4
        h16      16 32    32
        h14-rest 14 14    14
        largest  32 4     4
        largest  32 32    32
        h2       2  4     4
        h0       0  8     8
        h16      16 +8    8
        h16      16 08    8
        h16      16 12abc 12
        h16      16 8x14  8
        h16      16 \n16  16
        h16      16 \v8   8
        h16      16 \f20  20
        h16      16 \r14  14
        h16      16 \t\n\v\f\r+12 12
CASES
}

@test "the sample font shows the change: its frame's bottom edge dropped or lifted" {
    run_cellfit "$SAMPLE" short.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    run_cellfit "$SAMPLE" tall.font 20
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    # Glyph 1: top edge, "0" over "1" inside the frame; at 14 lines no bottom edge.
    [ "$(od -An -v -tx1 -w14 -j 14 -N 14 short.font | tr -d ' ')" = ff81b9a9a9a9b98191b19191b981 ]
    # At 20 lines the bottom edge is followed by four blank lines.
    [ "$(od -An -v -tx1 -w20 -j 20 -N 20 tall.font | tr -d ' ')" = ff81b9a9a9a9b98191b19191b98181ff00000000 ]
}

@test "a new file gets the mode of a plain create under the umask" {
    # umask, mode of the new font
    while read -r mask mode; do
        rm -f new.font
        umask "$mask"
        run_cellfit "$SAMPLE" new.font 8
        expect 0 "$BANNER" "$(input_height 16)" "$CREATED" || return 1
        [ "$(file_mode new.font)" = "$mode" ] || { echo "umask $mask: $(file_mode new.font)"; return 1; }
    done < <(umask_modes)
}

@test "a height outside 4 to 32 is refused after the input height, and no file is touched" {
    printf 'old' >existing
    while read -r arg message; do
        for outfile in existing absent; do
            run_cellfit "$SAMPLE" "$outfile" "$arg"
            expect 255 "$BANNER" "$(input_height 16)" "New character height too $message\n" ||
                { echo "height argument: '$arg'"; return 1; }
        done
    done <<'CASES'
        33                     big
        65544                  big
        4294967304             big
        99999999999999999999   big
        3                      small
        0                      small
        -8                     small
        abc                    small
        -65532                 small
        -99999999999999999999  small
CASES
    run_cellfit "$SAMPLE" absent ""
    expect 255 "$BANNER" "$(input_height 16)" "New character height too small\n"
    [ "$(cat existing)" = old ]
    [ ! -e absent ]
}

@test "input files that cannot be used" {
    printf 'old' >existing
    : >empty
    fontbytes pattern 8448 >too-big
    fontbytes pattern 20000 >far-too-big
    mkdir folder
    while read -r infile message; do
        run_cellfit "$infile" existing 8
        expect 255 "$BANNER" "${message/\%s/$infile}" || return 1
    done <<'CASES'
        missing     Cannot open file %s\n
        no/such/dir Cannot open file %s\n
        empty       Empty input file: %s\n
        too-big     Too big input file: %s\n
        far-too-big Too big input file: %s\n
        folder      Read error on file %s\n
CASES
    [ "$(cat existing)" = old ]
}

@test "a name with a byte that prints no character is shown quoted, as ls shows it; any other as typed" {
    # in a UTF-8 locale, in C and in one of ISO-8859-1, as ls shows it in each; the names
    # of about 4,000 bytes whole, in the question too
    quoting_locales >locales || return 1
    echo n >no
    while read -r locale path; do
        use_locale "$locale" "$path"
        while IFS= read -r format; do
            name=$(printf "$format" && printf x) && name=${name%x}
            run_cellfit "$name" out.font 14
            printed=$(sed -n '3s/^Cannot open file //p' stderr)
            printf '%s' "$BANNER" "Cannot open file $printed" $'\n' >expected
            [ "$status" -eq 255 ] && cmp -s expected stderr || { echo "[$format] in $locale"; cat -A stderr; return 1; }
            # ls escapes exactly the bytes that print no character, and only then is the name
            # quoted in cellfit's messages
            if [[ $(shown_as_ls "$name") == *"\$'"* ]]; then
                shows_name "$name" "$printed"
            else
                [ "$printed" = "$name" ]
            fi || { echo "[$format] in $locale shown as [$printed]"; return 1; }
            # the question, after an input read, and the message about an empty input
            : >"./$name"
            answers=no run_cellfit "$SAMPLE" "$name" 14
            printf '%s' "$BANNER" $'\nInput font is 16 scan lines high\n' \
                "Overwrite output file $printed ? (y/n)" $'\nProcessing terminated\n' >expected
            [ "$status" -eq 255 ] && cmp -s expected stderr || { echo "[$format] in $locale"; cat -A stderr; return 1; }
            run_cellfit "$name" out.font 14
            printf '%s' "$BANNER" "Empty input file: $printed" $'\n' >expected
            [ "$status" -eq 255 ] && cmp -s expected stderr || { echo "[$format] in $locale"; cat -A stderr; return 1; }
            rm -- "./$name"
        done < <(hostile_names)
    done <locales
}

@test "a PSF font or gzip data is refused before the output is looked at" {
    psffont() {
        python3 "$SOURCE_DIR/tests/psffont.py" "$@"
    }
    psffont make fx
    printf 'old' >existing
    gzip -9nc "$SAMPLE" >sample.gz
    gzip -9nc fx/psf1-256.psf >psf1.gz
    { gzip -9nc fx/psf2-w8.psf; gzip -1nc fx/psf2-w8.psf; } >joined.gz
    cp "$SAMPLE" frame.font && gzip -9 frame.font # a member that carries its file's name
    # what gzip -dc reads as gzip data too: a member padded with zero bytes to 2048, as a
    # fixed-size record pads it (gzip -dc takes it, status 0), and members cut short
    # (gzip -dc: "unexpected end of file"), in the deflate data and in the header
    { cat sample.gz; head -c $((2048 - $(stat -c %s sample.gz))) /dev/zero; } >padded.gz
    gzip -dc padded.gz | cmp - "$SAMPLE" || return 1
    head -c $(($(stat -c %s sample.gz) - 1)) sample.gz >cut.gz
    head -c 600 sample.gz >cut-in-data.gz
    head -c 6 sample.gz >cut-in-header.gz
    # a valid stream whose first back-reference reaches its first byte, which zlib's deflate
    # never writes: a stored block of "ab", then a fixed block that copies it 40 times
    python3 -c '
import struct, sys, zlib
data = b"ab" * 41
body = bytes([0x00, 2, 0, 0xFD, 0xFF]) + b"ab"
# fixed Huffman block, final: length 80 (code 277, 3 extra bits), distance 2 (code 1), end
bits, value = [], 0
def put(code, length, reverse=True):
    global bits
    seq = [(code >> i) & 1 for i in range(length)]
    bits += list(reversed(seq)) if reverse else seq
put(1, 1, False); put(1, 2, False)    # BFINAL, BTYPE 01 (low bit first)
put(0b0010101, 7)                     # length code 277: lengths 67 to 82
put(80 - 67, 4, False)                # its 4 extra bits, low first
put(1, 5)                             # distance code 1: distance 2
put(0, 7)                             # end of block
out = bytearray()
for i in range(0, len(bits), 8):
    out.append(sum(b << j for j, b in enumerate(bits[i:i + 8])))
assert zlib.decompress(body + bytes(out), -15) == data
sys.stdout.buffer.write(bytes([0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3]) + body + bytes(out) +
                        struct.pack("<II", zlib.crc32(data), len(data)))' >backreference.gz
    for outfile in existing new.font; do
        while read -r infile message; do
            run_cellfit "$infile" "$outfile" 14
            expect 255 "$BANNER" "${message/\%s/$infile}" || return 1
        done <<'CASES'
        fx/psf1-256.psf        Input file %s is a PSF font: cellfit-psf changes the height of PSF fonts\n
        fx/psf1-256-table.psf  Input file %s is a PSF font: cellfit-psf changes the height of PSF fonts\n
        fx/psf2-w8.psf         Input file %s is a PSF font: cellfit-psf changes the height of PSF fonts\n
        fx/psf2-few-glyphs.psf Input file %s is a PSF font: cellfit-psf changes the height of PSF fonts\n
        sample.gz              Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        psf1.gz                Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        joined.gz              Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        frame.font.gz          Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        backreference.gz       Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        padded.gz              Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        cut.gz                 Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        cut-in-data.gz         Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
        cut-in-header.gz       Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n
CASES
        [ "$(cat existing)" = old ] && [ ! -e new.font ] || return 1
    done
}

@test "a headerless font that only begins as a PSF font or gzip data is converted as ever" {
    # the first bytes of glyph 0 made PSF1's, PSF2's and gzip's magic; sizes that do not agree
    # (PSF1 of 16 lines: 4100 bytes, not 4096), a PSF font with bytes after it, and a gzip
    # header followed by data zlib refuses
    python3 "$SOURCE_DIR/tests/psffont.py" make fx
    while read -r name bytes; do
        { printf "$bytes"; tail -c +$(($(printf "$bytes" | wc -c) + 1)) "$SAMPLE"; } >"$name"
    done <<'CASES'
psf1-magic \x36\x04\x00\x10
psf2-magic \x72\xb5\x4a\x86\x00\x00\x00\x00\x20\x00\x00\x00
gzip-magic \x1f\x8b\x08\x00
CASES
    { cat fx/psf1-256.psf; printf 'x'; } >psf-and-more
    # what zlib refuses: a header whose own CRC (FHCRC) is wrong, a stored block whose
    # length and its one's complement disagree, and 65,536 zero bytes whose CRC is wrong, a
    # fault seen only past the first 32 KiB unpacked, followed by the font's bytes
    python3 -c '
import struct, sys, zlib
font = open(sys.argv[1], "rb").read()
zeros = bytes(65536)
member = (bytes([0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3]) + zlib.compress(zeros, 9)[2:-4] +
          struct.pack("<II", zlib.crc32(zeros) ^ 1, len(zeros)))
assert zlib.decompressobj(31).decompress(member, 32768) == zeros[:32768]
try:
    zlib.decompress(member, 31)
    raise SystemExit("the CRC was not found wrong")
except zlib.error:
    pass
open("bad-crc-past-32k.gz", "wb").write(member + font[len(member):])
trailer = struct.pack("<II", zlib.crc32(font), len(font))
packed = zlib.compress(font, 9)[2:-4]
header = bytes([0x1F, 0x8B, 8, 0x02, 0, 0, 0, 0, 0, 3])
good_crc = zlib.crc32(header) & 0xFFFF
open("bad-header-crc.gz", "wb").write(header + struct.pack("<H", good_crc ^ 1) + packed + trailer)
stored = bytes([0x01]) + struct.pack("<HH", len(font), (len(font) ^ 0xFFFF) ^ 1) + font
open("bad-stored-length.gz", "wb").write(bytes([0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3]) + stored + trailer)
' "$SAMPLE"
    for infile in psf1-magic psf2-magic gzip-magic psf-and-more bad-header-crc.gz \
        bad-stored-length.gz bad-crc-past-32k.gz; do
        rm -f out.font
        height=$(($(stat -c %s "$infile") / 256))
        run_cellfit "$infile" out.font 14
        expect 0 "$BANNER" "$(input_height "$height")" "$CREATED" || { echo "$infile"; return 1; }
        fontbytes resize "$infile" 14 | cmp - out.font || return 1
    done
}

@test "gzip data is told through zlib, loaded only for bytes that begin as gzip; without it, by the header alone" {
    need_tmpfs || return 1
    need_strace || return 1
    gzip -9nc "$SAMPLE" >sample.gz
    { printf '\x1f\x8b\x08\x00'; tail -c +5 "$SAMPLE"; } >gzip-magic
    { cat sample.gz; head -c $((2048 - $(stat -c %s sample.gz))) /dev/zero; } >padded.gz
    head -c 600 sample.gz >cut.gz
    # a plain conversion never opens zlib, and gzip data does
    runner=("${traced[@]}" -f -o trace -e trace=openat timeout 10)
    run_cellfit "$SAMPLE" plain.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED" || return 1
    ! grep -q 'libz\.so' trace || { echo "a plain conversion opened zlib"; return 1; }
    run_cellfit sample.gz packed.font 14
    expect 255 "$BANNER" "Input file sample.gz is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n" ||
        return 1
    grep -q 'libz\.so\.1' trace || { echo "gzip data was not told through zlib"; return 1; }
    # zlib made unloadable, in a mount namespace of the test's own: gzip data is still
    # refused, padded or cut short as with zlib, and so is a headerless font that begins
    # with a gzip header
    # (every architecture's, as the binary may be another's than this machine's)
    zlibs=$(ldconfig -p | awk '/^[[:space:]]*libz\.so\.1 / {print $NF}' | xargs -r realpath | sort -u)
    [ -n "$zlibs" ] || { echo "no libz.so.1 found"; return 1; }
    runner=(unshare -m sh -c 'for zlib in $ZLIBS; do mount --bind /dev/null "$zlib" || exit 1; done
        exec "$@"' sh)
    export ZLIBS=$zlibs
    for infile in sample.gz padded.gz cut.gz gzip-magic; do
        run_cellfit "$infile" out.font 14
        expect 255 "$BANNER" "Input file $infile is gzip data: unpack it with gunzip, or give it to cellfit-psf if it is a PSF font\n" ||
            return 1
        [ ! -e out.font ] || return 1
    done
    run_cellfit "$SAMPLE" out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED" || return 1
    # what is no gzip header is a font, with zlib or without it: a method other than deflate,
    # or any of the three reserved flags set
    without_zlib=("${runner[@]}")
    for magic in '\x1f\x8b\x07\x00' '\x1f\x8b\x08\x20' '\x1f\x8b\x08\x40' '\x1f\x8b\x08\x80'; do
        { printf "$magic"; tail -c +5 sample.gz; cat "$SAMPLE"; } | head -c 4096 >no-header
        for with in zlib without; do
            runner=()
            [ "$with" = zlib ] || runner=("${without_zlib[@]}")
            rm -f out.font
            run_cellfit no-header out.font 14
            expect 0 "$BANNER" "$(input_height 16)" "$CREATED" && fontbytes resize no-header 14 | cmp - out.font ||
                { echo "$magic, $with"; return 1; }
        done
    done
}

@test "a refused height never opens the output file, not even a FIFO" {
    need_strace
    mkfifo pipe
    runner=("${traced[@]}" -f -o trace -e trace=openat,open timeout 10)
    run_cellfit "$SAMPLE" pipe 33
    expect 255 "$BANNER" "$(input_height 16)" "New character height too big\n"
    ! grep -F '"pipe"' trace
}

@test "an input font that a FIFO delivers in pieces is read whole" {
    mkfifo pipe
    # the FIFO opened within the time limit, so that a command that never reads it leaves
    # no writer behind
    timeout 10 sh -c '{ head -c 2048 "$1"; sleep 0.3; tail -c 2048 "$1"; } >pipe' sh "$SAMPLE" &
    writer=$!
    run_cellfit pipe out.font 14
    # its own job alone: bats' time limit runs a job of its own beside the test
    wait "$writer"
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    fontbytes resize "$SAMPLE" 14 >expected.font
    same_bytes expected.font out.font
}

@test "an output name that cannot be created is refused without a question" {
    mkdir folder
    ln -s nowhere/target.font dangling
    echo y >yes
    answers=yes
    # a missing directory, a directory, a symbolic link to a file that does not exist
    for outfile in no/such/dir/out.font folder dangling; do
        run_cellfit "$SAMPLE" "$outfile" 8
        expect 255 "$BANNER" "$(input_height 16)" "Cannot create file $outfile\n" ||
            { echo "outfile: $outfile"; return 1; }
    done
    [ -z "$(listing folder)" ]
    [ "$(readlink dangling)" = nowhere/target.font ]
    [ ! -e nowhere ]
}

@test "an existing output file that cannot be opened for reading and writing is left alone" {
    as_nobody
    echo y >yes
    printf 'read only' >read-only
    printf 'write only' >write-only
    chmod 444 read-only
    chmod 222 write-only
    chown 65534 write-only read-only
    for outfile in read-only write-only; do
        answers=yes
        run_cellfit "$SAMPLE" "$outfile" 8
        expect 255 "$BANNER" "$(input_height 16)" "Cannot create file $outfile\n"
    done
    [ "$(cat read-only)" = "read only" ]
    [ "$(cat write-only)" = "write only" ]
}

@test "a full file system is a write error, and leaves nothing" {
    need_tmpfs
    mkdir full
    unshare -m sh -c 'mount -t tmpfs -o size=4k cellfit-test full && "$@"; echo $? >status;
        ls -A full >listing-after' sh "$CELLFIT" "$SAMPLE" full/out.font 32 >stdout 2>stderr </dev/null
    status=$(cat status)
    expect 255 "$BANNER" "$(input_height 16)" "Write error on file full/out.font\n"
    [ ! -s listing-after ] || { cat listing-after; return 1; }
}

@test "a failing close is reported for the file it concerns" {
    need_strace
    cp "$SAMPLE" in.font
    dry_run "$CELLFIT" in.font out.font 14
    for file in in.font out.font; do
        rm -f out.font
        runner=("${traced[@]}" -f -qq -o /dev/null -P "$PWD/$file" -e trace=close -e inject=close:error=EIO)
        # the output is unnamed until it is linked, so its close is the one after that
        [ $file = in.font ] || inject_at close '^linkat' error=EIO || return 1
        run_cellfit in.font out.font 14
        if [ $file = in.font ]; then
            expect 255 "$BANNER" "Cannot close file in.font\n"
        else
            expect 255 "$BANNER" "$(input_height 16)" "Cannot close file out.font\n"
        fi
    done
}

# nothing_left_but NAME...: the directory holds the test's own files and NAMEs, no more.
nothing_left_but() {
    local expected
    expected=$(printf '%s\n' expected-stderr stderr stdout trace "$@" | sort -u)
    [ "$(listing | grep -vx -e new.font -e trace | sort)" = "$(grep -vx -e new.font -e trace <<<"$expected")" ] ||
        { echo "left: $(listing | tr '\n' ' ')"; return 1; }
}

# new_font_faults: runs cellfit once for each line of the table on standard input, with
# the call it names failing, and checks what it says and leaves. A line is the system call,
# the pattern of the trace that it is the first call at or after, the error, and the
# message (- for none: the font is written, else nothing is there afterwards).
new_font_faults() {
    local call after error message
    while IFS='|' read -r call after error message; do
        rm -f out.font
        inject_at "$call" "$after" "error=$error" || return 1
        run_cellfit "$SAMPLE" out.font 14
        if [ "$message" = - ]; then
            expect 0 "$BANNER" "$(input_height 16)" "$CREATED" && same_bytes new.font out.font &&
                nothing_left_but out.font
        else
            expect 255 "$BANNER" "$(input_height 16)" "$message out.font\n" && nothing_left_but
        fi || { echo "case: $call $after $error"; return 1; }
    done
}

@test "a failing system call while a new font is made leaves the whole font or nothing" {
    need_strace
    fontbytes resize "$SAMPLE" 14 >new.font
    dry_run "$CELLFIT" "$SAMPLE" out.font 14
    rm out.font
    # Where /proc cannot link the unnamed file, its handle does; as a plain user, that
    # fails too, and the font is written again under a temporary name.
    new_font_faults <<'CASES'
openat|O_DIRECTORY|EMFILE|Cannot create file
openat|O_TMPFILE|EACCES|Cannot create file
openat|O_TMPFILE|ENOSPC|Cannot create file
openat|O_TMPFILE|EOPNOTSUPP|-
openat|O_TMPFILE|EISDIR|-
openat|O_TMPFILE|EINVAL|-
write|O_TMPFILE|EIO|Write error on file
write|O_TMPFILE|ENOSPC|Write error on file
write|O_TMPFILE|EFBIG|Write error on file
write|O_TMPFILE|EINTR|-
fsync|O_TMPFILE|EIO|Write error on file
linkat|O_TMPFILE|EEXIST|Cannot create file
linkat|O_TMPFILE|EIO|Cannot create file
linkat|O_TMPFILE|ENOENT|-
linkat|O_TMPFILE|EPERM|-
fsync|^linkat|EIO|Write error on file
fsync|^linkat|EINVAL|-
fsync|^linkat|EOPNOTSUPP|-
fsync|^linkat|ENOSYS|-
close|^linkat|EIO|Cannot close file
CASES
}

@test "on a file system without unnamed files, a failing system call leaves the whole font or nothing" {
    need_strace
    fontbytes resize "$SAMPLE" 14 >new.font
    dry_run "$CELLFIT" "$SAMPLE" out.font 14
    refuse_unnamed || return 1
    rm out.font
    dry_run "$CELLFIT" "$SAMPLE" out.font 14
    rm out.font
    new_font_faults <<'CASES'
write|O_EXCL|EIO|Write error on file
write|O_EXCL|ENOSPC|Write error on file
write|O_EXCL|EINTR|-
fsync|O_EXCL|EIO|Write error on file
renameat2|O_EXCL|EEXIST|Cannot create file
renameat2|O_EXCL|EIO|Cannot create file
renameat2|O_EXCL|EINVAL|-
renameat2|O_EXCL|ENOSYS|-
fsync|^renameat2|EIO|Write error on file
fsync|^renameat2|EINVAL|-
close|^renameat2|EIO|Cannot close file
CASES
    # A file system without the flag, whose hard link then finds the name taken.
    runner=("${traced[@]}" -qq -o /dev/null -e trace=openat,renameat2,linkat "${refused[@]}"
        -e inject=renameat2:error=EINVAL -e inject=linkat:error=EEXIST)
    run_cellfit "$SAMPLE" out.font 14
    expect 255 "$BANNER" "$(input_height 16)" "Cannot create file out.font\n"
    nothing_left_but
}

@test "where /proc cannot reach it, the unnamed font is linked by its handle, and where neither links it, it is written again" {
    need_strace
    need_root || return 1
    fontbytes resize "$SAMPLE" 14 >new.font
    # The command's own descriptors hidden from /proc for real: an empty tmpfs over its
    # /proc/PID/fd, in a mount namespace of the test's own (the shell's PID is the
    # command's once it execs). The rest of /proc stays, which sanitizers read.
    runner=(unshare -m "${traced[@]}" -f -o trace -e trace=openat,write,linkat,renameat2
        sh -c 'mount -t tmpfs cellfit-test "/proc/$$/fd" && exec "$@"' sh)
    run_cellfit "$SAMPLE" out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED" && same_bytes new.font out.font &&
        nothing_left_but out.font || return 1
    grep -Eq 'linkat\(AT_FDCWD, "/proc/self/fd/[0-9]+", .*\) = -1 ENOENT' trace || return 1
    grep -Eq 'linkat\([0-9]+, "", [0-9]+, "out.font", AT_EMPTY_PATH\) = 0' trace || return 1
    # both ways refused: the font is written whole a second time, under a temporary name
    rm out.font
    runner=("${traced[@]}" -o trace -e trace=openat,write,linkat,renameat2
        -e inject=linkat:error=ENOENT:when=1..2)
    run_cellfit "$SAMPLE" out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED" && same_bytes new.font out.font &&
        nothing_left_but out.font || return 1
    [ "$(grep -Ec '^write\([0-9]+, .*= 3584$' trace)" -eq 2 ] || { grep write trace; return 1; }
    grep -Eq '^renameat2\([0-9]+, ".cellfit-[A-Za-z0-9]{12}", [0-9]+, "out.font", RENAME_NOREPLACE\) = 0' trace
}

@test "the output is flushed, published, then its directory flushed, and only then closed" {
    need_strace
    fontbytes pattern 2048 >old.font
    here=$(pwd -P)
    # the output as it was; whether the file system has unnamed files; the file as the
    # trace names it when flushed and when closed; the calls that publish it
    while IFS='|' read -r before unnamed flushed closed publish; do
        rm -f out.font
        refused=()
        if [ "$unnamed" = refused ]; then
            dry_run "$CELLFIT" "$SAMPLE" out.font 14 && rm out.font && refuse_unnamed || return 1
        fi
        [ "$before" = none ] || cp old.font out.font
        answers=<(echo y) dry_run "$CELLFIT" "$SAMPLE" out.font 14
        flush_order >calls
        {
            printf '%s\n' "openat $here" "fsync $here/$flushed"
            for call in $publish; do echo "$call $here"; done
            printf '%s\n' "fsync $here" "close $here/$closed"
        } >expected
        diff expected calls || { echo "$before, $unnamed"; return 1; }
        # a new name replaces nothing, not even a name that appeared meanwhile
        [ "$before$unnamed" != nonerefused ] || grep -q 'renameat2(.*RENAME_NOREPLACE)' trace ||
            return 1
    done <<'CASES'
none|made|#unnamed|#unnamed|linkat
a file|made|#unnamed|#unnamed|linkat renameat
none|refused|.cellfit-|out.font|renameat2
a file|refused|.cellfit-|out.font|renameat
CASES
}

@test "killed at any system call of a new font's making, the name holds the whole font or nothing" {
    need_strace
    fontbytes resize "$SAMPLE" 14 >new.font
    "${traced[@]}" -o trace "$CELLFIT" "$SAMPLE" out.font 14 </dev/null >/dev/null 2>&1
    rm out.font
    # every call of the run, as its name and which call of that name it is
    awk -F'(' '/^[a-z]/ && $1 != "execve" && $1 != "exit_group" { print $1, ++count[$1] }' trace >calls
    [ "$(wc -l <calls)" -gt 20 ] || return 1
    while read -r call when; do
        rm -f out.font
        status=0
        "${traced[@]}" -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$when" \
            "$CELLFIT" "$SAMPLE" out.font 14 </dev/null >/dev/null 2>&1 || status=$?
        [ "$status" -ne 0 ] || { echo "not killed at $call $when"; return 1; }
        [ ! -e out.font ] || same_bytes new.font out.font ||
            { echo "killed at $call $when: out.font is partial"; return 1; }
    done <calls
}

@test "with standard streams closed, no message ends up in the font" {
    need_strace
    fontbytes resize "$SAMPLE" 14 >new.font
    dry_run "$CELLFIT" "$SAMPLE" out.font 14
    rm out.font
    # the streams closed, the call that fails (- for none), what out.font holds afterwards
    while IFS='|' read -r closed call holds; do
        rm -f out.font
        redirections=""
        for stream in $closed; do redirections+=" $stream>&-"; done
        inject=(-e trace=write)
        [ "$call" = - ] || inject=(-e trace="$call" -e inject="$call:error=EIO:when=$(ordinal "$call" O_TMPFILE)")
        status=0
        "${traced[@]}" -qq -o /dev/null "${inject[@]}" \
            sh -c "exec \"\$@\" $redirections" sh "$CELLFIT" "$SAMPLE" out.font 14 </dev/null ||
            status=$?
        if [ "$holds" = nothing ]; then
            [ "$status" -eq 255 ] && [ ! -e out.font ]
        else
            [ "$status" -eq 0 ] && same_bytes new.font out.font
        fi || { echo "closed $closed, $call: status $status"; return 1; }
        [ -z "$(compgen -G '.cellfit-*')" ] || { echo "closed $closed, $call: left $(listing)"; return 1; }
    done <<'CASES'
2|-|font
1 2|-|font
0 1 2|-|font
2|write|nothing
1 2|fsync|nothing
0 1 2|fsync|nothing
CASES
}

@test "writes that store only part of the font still give the whole font" {
    short_writes_library || return 1
    fontbytes resize "$SAMPLE" 32 >new.font
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        LD_PRELOAD="$BASE/short_writes.so" "$CELLFIT" "$SAMPLE" out.font 32 \
        </dev/null >stdout 2>stderr || status=$?
    status=${status:-0}
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    same_bytes new.font out.font
}
