#!/usr/bin/env bats
# cellfit and an output file that exists already: the question, and the replacement.

load helpers

QUESTION='Overwrite output file %s ? (y/n)\n'
TERMINATED='Processing terminated\n'

# An existing output file with contents of its own, and the font that replaces it.
setup_old_font() {
    fontbytes pattern 2048 >old.font
    cp old.font out.font
    fontbytes resize "$SAMPLE" 14 >new.font
}

# answer TEXT: standard input for the next runs holds TEXT (a printf format) and a line end.
answer() {
    printf "$1\n" >answer
    answers=answer
}

question() {
    printf "${QUESTION//\\n/\\\\n}" "$1"
}

# replaced_by NEW: out.font holds NEW and nothing else is left in the directory.
replaced_by() {
    same_bytes "$1" out.font
    [ "$(listing)" = "$before" ] || { echo "left behind:"; diff <(echo "$before") <(listing); return 1; }
}

kept_old() {
    replaced_by old.font
}

# Names the directory holds once the run's own files are there.
remember_listing() {
    touch stdout stderr expected-stderr
    before=$(listing)
}

@test "the answer decides: the first y, Y, n or N in what is typed" {
    setup_old_font
    # answer (printf format), outcome
    while IFS='|' read -r answer outcome; do
        cp old.font out.font
        printf "$answer" >answer # exactly as in the table: the empty one is an empty input
        answers=answer
        remember_listing
        run_cellfit "$SAMPLE" out.font 14
        if [ "$outcome" = yes ]; then
            expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED" &&
                replaced_by new.font || { echo "answer: '$answer'"; return 1; }
        else
            expect 255 "$BANNER" "$(input_height 16)" "$(question out.font)" "$TERMINATED" &&
                kept_old || { echo "answer: '$answer'"; return 1; }
        fi
    done <<'CASES'
n\n|no
N\n|no
y\n|yes
Y\n|yes
maybe\n|yes
No thanks\n|no
\n\n   \nabc\n\ty\n|yes
zzz Yes, go ahead|yes
|no
abc\nqrs\n|no
CASES
}

@test "standard input closed is a no" {
    setup_old_font
    remember_listing
    status=0
    "$CELLFIT" "$SAMPLE" out.font 14 <&- >stdout 2>stderr || status=$?
    expect 255 "$BANNER" "$(input_height 16)" "$(question out.font)" "$TERMINATED"
    kept_old
}

@test "the question names the file as it was typed" {
    setup_old_font
    mkdir sub
    cp old.font sub/out.font
    answer n
    run_cellfit "$SAMPLE" ./sub//out.font 14
    expect 255 "$BANNER" "$(input_height 16)" "$(question ./sub//out.font)" "$TERMINATED"
}

@test "the input file itself can be replaced by its converted font" {
    cp "$SAMPLE" font
    answer y
    run_cellfit font font 14
    expect 0 "$BANNER" "$(input_height 16)" "$(question font)" "$CREATED"
    fontbytes resize "$SAMPLE" 14 >expected.font
    same_bytes expected.font font
}

@test "the replaced file has the mode of a plain create under the umask" {
    setup_old_font
    chmod 600 out.font
    umask 027
    answer y
    run_cellfit "$SAMPLE" out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED"
    [ "$(file_mode out.font)" = 640 ]
}

@test "a symbolic link as the output file is replaced itself, its target left alone" {
    setup_old_font
    mkdir elsewhere
    mv out.font elsewhere/target.font
    ln -s elsewhere/target.font out.font
    answer y
    remember_listing
    run_cellfit "$SAMPLE" out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED"
    [ ! -L out.font ]
    replaced_by new.font
    same_bytes old.font elsewhere/target.font
}

@test "on a terminal the question shows before the wait, and the line end decides" {
    require python3 python3 -c 'import pty'
    setup_old_font
    run python3 "$SOURCE_DIR/tests/answer_on_terminal.py" "$CELLFIT" "$SAMPLE" out.font 14
    echo "$output"
    [ "$status" -eq 0 ]
    same_bytes new.font out.font
}

@test "interrupted at the question, nothing changes and nothing is left" {
    setup_old_font
    mkfifo typing
    remember_listing
    exec 7<>typing
    env --default-signal=INT "$CELLFIT" "$SAMPLE" out.font 14 <typing >stdout 2>stderr &
    pid=$!
    for _ in $(seq 100); do
        grep -q 'Overwrite' stderr && break
        sleep 0.05
    done
    kill -INT "$pid"
    status=0
    wait "$pid" || status=$?
    exec 7>&-
    expect 130 "$BANNER" "$(input_height 16)" "$(question out.font)"
    rm typing
    before=$(echo "$before" | grep -vx typing)
    kept_old
}

@test "a directory that refuses the replacement keeps the old file, and nothing is left" {
    as_nobody
    setup_old_font
    answer y
    # directory, its mode: one the user may not write to, and a sticky one where the
    # user may write but not replace another user's file
    for case in "locked 755" "sticky 1777"; do
        read -r dir mode <<<"$case"
        mkdir "$dir"
        chmod "$mode" "$dir"
        cp old.font "$dir/out.font"
        chmod 666 "$dir/out.font"
        run_cellfit "$SAMPLE" "$dir/out.font" 14
        expect 255 "$BANNER" "$(input_height 16)" "$(question "$dir/out.font")" \
            "Cannot erase file $dir/out.font\n" || { echo "directory: $dir"; return 1; }
        same_bytes old.font "$dir/out.font"
        [ "$(listing "$dir")" = out.font ]
    done
}

@test "a full file system keeps the old file" {
    need_tmpfs
    setup_old_font
    mkdir full
    echo y >answer
    status=0
    # The old font and a filler take all of the 8 KiB, so the new font cannot be written.
    unshare -m sh -c 'mount -t tmpfs -o size=8k cellfit-test full &&
        cp old.font full/out.font && head -c 6144 /dev/zero >full/filler 2>/dev/null;
        "$@"; echo $? >status; cmp old.font full/out.font && ls -A full >listing-after' sh \
        "$CELLFIT" "$SAMPLE" full/out.font 32 <answer >stdout 2>stderr
    status=$(cat status)
    expect 255 "$BANNER" "$(input_height 16)" "$(question full/out.font)" \
        "Write error on file full/out.font\n"
    [ "$(cat listing-after)" = "$(printf 'filler\nout.font')" ]
}

# A dry run that traces the replacement, so that a fault can be aimed at one system call.
trace_replacement() {
    cp old.font out.font
    echo y >answer
    traced -o trace -e trace=openat,fchmod,write,fsync,close,rename "$CELLFIT" "$SAMPLE" out.font 14 \
        <answer >/dev/null 2>&1
    cp old.font out.font
}

# ordinal CALL PATTERN: which call of CALL is the first at or after the line that
# matches PATTERN in the trace.
ordinal() {
    awk -v call="$1(" -v pattern="$2" '
        index($0, call) == 1 { count++ }
        $0 ~ pattern { armed = 1 }
        armed && index($0, call) == 1 { print count; exit }' trace
}

@test "a failing system call in the replacement keeps the old file and leaves nothing" {
    need_strace
    setup_old_font
    trace_replacement
    answer y
    remember_listing
    # system call, the call to fail (counted from the trace), error, message
    while read -r call after error message; do
        when=$(ordinal "$call" "$after")
        [ -n "$when" ] || { echo "no $call after $after in the trace"; return 1; }
        cp old.font out.font
        runner=(traced -qq -o /dev/null -e trace="$call" -e inject="$call:error=$error:when=$when")
        run_cellfit "$SAMPLE" out.font 14
        expect 255 "$BANNER" "$(input_height 16)" "$(question out.font)" "$message out.font\n" &&
            kept_old || { echo "case: $call $error"; return 1; }
    done <<'CASES'
        openat O_EXCL   EACCES Cannot erase file
        openat O_EXCL   EROFS  Cannot erase file
        openat O_EXCL   ENOSPC Cannot re-create file
        openat O_EXCL   EMFILE Cannot re-create file
        fchmod O_EXCL   EPERM  Cannot re-create file
        write  O_EXCL   EIO    Write error on file
        write  O_EXCL   ENOSPC Write error on file
        fsync  O_EXCL   EIO    Write error on file
        close  ^fsync   EIO    Cannot close file
        rename O_EXCL   EACCES Cannot erase file
        rename O_EXCL   EIO    Cannot erase file
CASES
}

@test "killed at any step of the replacement, the file holds the whole old or new font" {
    need_strace
    setup_old_font
    trace_replacement
    echo y >answer
    for step in "openat O_EXCL" "fchmod O_EXCL" "write O_EXCL" "fsync O_EXCL" \
        "close ^fsync" "rename O_EXCL" "write rename"; do
        read -r call after <<<"$step"
        when=$(ordinal "$call" "$after")
        [ -n "$when" ] || { echo "no $call after $after in the trace"; return 1; }
        cp old.font out.font
        status=0
        traced -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$when" \
            "$CELLFIT" "$SAMPLE" out.font 14 <answer >/dev/null 2>&1 || status=$?
        [ "$status" -ne 0 ] || { echo "not killed at $step"; return 1; }
        cmp -s old.font out.font || cmp -s new.font out.font ||
            { echo "killed at $step: out.font is neither the old nor the new font"; return 1; }
    done
}

@test "an interrupt during the replacement waits until the new font is in place" {
    need_strace
    setup_old_font
    echo y >answer
    remember_listing
    status=0
    traced -qq -o /dev/null -e trace=fsync -e inject=fsync:signal=INT \
        env --default-signal=INT "$CELLFIT" "$SAMPLE" out.font 14 <answer >stdout 2>stderr ||
        status=$?
    expect 130 "$BANNER" "$(input_height 16)" "$(question out.font)"
    replaced_by new.font
}
