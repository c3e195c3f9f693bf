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
    umask 077
    run_cellfit "$SAMPLE" private.font 8
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    [ "$(file_mode private.font)" = 600 ]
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

@test "an input font that a FIFO delivers in pieces is read whole" {
    mkfifo pipe
    (head -c 2048 "$SAMPLE"; sleep 0.3; tail -c 2048 "$SAMPLE") >pipe &
    run_cellfit pipe out.font 14
    wait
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
    [ "$(readlink dangling)" = nowhere/target.font ] && [ ! -e nowhere ]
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

@test "a full file system is a write error" {
    need_tmpfs
    mkdir full
    run_cellfit_on_full_tmpfs() {
        unshare -m sh -c 'mount -t tmpfs -o size=4k cellfit-test full && "$@"; echo $? >status' sh \
            "$CELLFIT" "$SAMPLE" full/out.font 32 >stdout 2>stderr </dev/null
        status=$(cat status)
    }
    run_cellfit_on_full_tmpfs
    expect 255 "$BANNER" "$(input_height 16)" "Write error on file full/out.font\n"
}

@test "a failing close is reported for the file it concerns" {
    need_strace
    cp "$SAMPLE" in.font
    for file in in.font out.font; do
        rm -f out.font
        runner=(traced -f -qq -o /dev/null -P "$PWD/$file" -e trace=close -e inject=close:error=EIO)
        run_cellfit in.font out.font 14
        if [ $file = in.font ]; then
            expect 255 "$BANNER" "Cannot close file in.font\n"
        else
            expect 255 "$BANNER" "$(input_height 16)" "Cannot close file out.font\n"
        fi
    done
}
