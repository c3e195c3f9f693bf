#!/usr/bin/env bats
# cellfit and an output file that exists already: the question, and the replacement.

load helpers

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
    same_bytes "$1" out.font || return 1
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
No, yes\n|no
CASES
}

@test "standard input closed is a no, whatever the old file holds" {
    setup_old_font
    # The old file's first y, Y, n or N is a y: no answer may come from it.
    { printf 'yes' && fontbytes pattern 2048; } >old.font
    cp old.font out.font
    remember_listing
    status=0
    "$CELLFIT" "$SAMPLE" out.font 14 <&- >stdout 2>stderr || status=$?
    expect 255 "$BANNER" "$(input_height 16)" "$(question out.font)" "$TERMINATED"
    kept_old
}

@test "standard error closed at the question: the old file is not written into" {
    setup_old_font
    answer n
    status=0
    "$CELLFIT" "$SAMPLE" out.font 14 <answer >stdout 2>&- || status=$?
    [ "$status" -eq 255 ]
    same_bytes old.font out.font
}

@test "standard input left non-blocking is waited on, not taken as a no" {
    setup_old_font
    remember_listing
    nonblocking='import fcntl, os, sys
fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execv(sys.argv[1], sys.argv[1:])'
    # plainly, and with the wait for input interrupted once
    for wait in plain interrupted; do
        cp old.font out.font
        rm -f stderr
        runner=()
        [ "$wait" = plain ] || { need_strace && runner=("${traced[@]}" -f -qq -o /dev/null -e trace=poll
            -e inject=poll:error=EINTR:when=1); } || return 1
        status=0
        # y comes once the question is out and cellfit waits
        { until grep -q Overwrite stderr 2>/dev/null; do sleep 0.05; done && sleep 0.3 && echo y; } |
            "${runner[@]}" python3 -c "$nonblocking" "$CELLFIT" "$SAMPLE" out.font 14 \
            >stdout 2>stderr || status=$?
        expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED" &&
            replaced_by new.font || { echo "$wait"; return 1; }
    done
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

@test "the replaced file keeps the old one's mode under every umask" {
    setup_old_font
    answer y
    # umask, and the mode a new file gets under it, which a replaced one does not
    while read -r mask mode; do
        for old in 600 640 444 "$mode"; do
            # a file its owner may not write is asked about only where root runs it: for
            # anyone else the test for its existence cannot open it (targets.bats holds that)
            [ "$old" != 444 ] || [ "$(id -u)" -eq 0 ] || continue
            cp old.font out.font
            chmod "$old" out.font
            umask "$mask"
            run_cellfit "$SAMPLE" out.font 14
            expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED" || return 1
            [ "$(file_mode out.font)" = "$old" ] ||
                { echo "umask $mask, mode $old: $(file_mode out.font)"; return 1; }
        done
    done < <(umask_modes)
}

@test "in a directory with a default ACL, a new font gets it, and a replaced one keeps its own" {
    require "ACLs (setfacl)" sh -c 'command -v setfacl && command -v getfacl && setfacl -m d:g::rw .'
    setup_old_font
    mkdir shared
    setfacl -m d:g::rw,d:o::r shared
    umask 077
    run_cellfit "$SAMPLE" shared/new.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    [ "$(file_mode shared/new.font)" = 664 ] || return 1
    cp old.font shared/out.font
    chmod 600 shared/out.font
    before=$(getfacl -cp shared/out.font)
    answer y
    run_cellfit "$SAMPLE" shared/out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$(question shared/out.font)" "$CREATED"
    same_bytes new.font shared/out.font
    [ "$(file_mode shared/out.font)" = 600 ]
    [ "$(getfacl -cp shared/out.font)" = "$before" ]
}

@test "a directory of a very long path: a font is made there, and replaced" {
    # 16 names of 254 letters and one of 11: a directory part of 4091 bytes, a path of 4097
    dir=$(printf 'd%.0s' {1..254})
    path=$dir
    for _ in {1..15}; do path+=/$dir; done
    path+=/ddddddddddd
    mkdir -p "$path"
    [ ${#path} -gt 4090 ] || return 1
    outfile=$path/o
    run_cellfit "$SAMPLE" "$outfile" 14
    expect 0 "$BANNER" "$(input_height 16)" "$CREATED"
    fontbytes pattern 2048 >"$outfile"
    answer y
    run_cellfit "$SAMPLE" "$outfile" 14
    expect 0 "$BANNER" "$(input_height 16)" "$(question "$outfile")" "$CREATED"
    fontbytes resize "$SAMPLE" 14 | cmp - "$outfile"
    [ "$(ls -A "$path")" = o ]
}

@test "a symbolic link as the output file is replaced by a new file, its target left alone" {
    setup_old_font
    mkdir elsewhere
    mv out.font elsewhere/target.font
    chmod 4700 elsewhere/target.font
    ln -s elsewhere/target.font out.font
    answer y
    remember_listing
    umask 027
    run_cellfit "$SAMPLE" out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED"
    [ ! -L out.font ]
    replaced_by new.font
    # the mode a new file gets, not the target's, which is as it was
    [ "$(file_mode out.font)" = 640 ]
    same_bytes old.font elsewhere/target.font
    [ "$(file_mode elsewhere/target.font)" = 4700 ]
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

# A dry run that traces the replacement, so that a fault can be aimed at one system call;
# cellfit is started by the command given, if any.
trace_replacement() {
    cp old.font out.font
    answer y
    dry_run "$@" "$CELLFIT" "$SAMPLE" out.font 14
    cp old.font out.font
}

# replacement_faults: answers y and runs cellfit once for each line of the table on
# standard input, with the call it names failing, and checks what it says and leaves. A
# line is the system call, the pattern of the trace that it is the first call at or after
# (- for every such call), the error, the message (- for none: the font is written), and
# the font that out.font holds afterwards.
replacement_faults() {
    local call after error message holds
    answer y
    remember_listing
    while IFS='|' read -r call after error message holds; do
        # a mode that the new file is not made with, so that it is given one
        cp old.font out.font && chmod 600 out.font
        inject_at "$call" "$after" "error=$error" || return 1
        run_cellfit "$SAMPLE" out.font 14
        if [ "$message" = - ]; then
            expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED"
        else
            expect 255 "$BANNER" "$(input_height 16)" "$(question out.font)" "$message out.font\n"
        fi && replaced_by "$holds.font" || { echo "case: $call $after $error"; return 1; }
    done
}

@test "a failing system call in the replacement keeps the old file or puts the whole new one" {
    need_strace
    setup_old_font
    trace_replacement
    replacement_faults <<'CASES'
openat|O_DIRECTORY|EACCES|-|new
openat|O_DIRECTORY|EMFILE|Cannot re-create file|old
openat|O_TMPFILE|EACCES|Cannot erase file|old
openat|O_TMPFILE|EPERM|Cannot erase file|old
openat|O_TMPFILE|EROFS|Cannot erase file|old
openat|O_TMPFILE|ENOSPC|Cannot re-create file|old
openat|O_TMPFILE|EMFILE|Cannot re-create file|old
openat|O_TMPFILE|EOPNOTSUPP|-|new
lgetxattr|-|EIO|Cannot re-create file|old
lgetxattr|-|EOPNOTSUPP|-|new
fremovexattr|-|EIO|Cannot re-create file|old
fremovexattr|-|EOPNOTSUPP|-|new
fchmod|-|EIO|Cannot re-create file|old
write|O_TMPFILE|EIO|Write error on file|old
write|O_TMPFILE|ENOSPC|Write error on file|old
write|O_TMPFILE|EINTR|-|new
fsync|O_TMPFILE|EIO|Write error on file|old
linkat|O_TMPFILE|EEXIST|-|new
linkat|O_TMPFILE|ENOENT|-|new
linkat|O_TMPFILE|EACCES|Cannot erase file|old
linkat|O_TMPFILE|ENOSPC|Cannot re-create file|old
close|^renameat|EIO|Cannot close file|new
renameat|O_TMPFILE|EACCES|Cannot erase file|old
renameat|O_TMPFILE|EIO|Cannot erase file|old
fsync|^renameat|EIO|Write error on file|new
fsync|^renameat|EINVAL|-|new
fsync|^renameat|EOPNOTSUPP|-|new
fsync|^renameat|ENOSYS|-|new
CASES
}

@test "on a file system without unnamed files, a failing system call in the replacement keeps the old file or puts the whole new one" {
    need_strace
    setup_old_font
    trace_replacement
    refuse_unnamed || return 1
    trace_replacement
    replacement_faults <<'CASES'
write|O_EXCL|EIO|Write error on file|old
write|O_EXCL|ENOSPC|Write error on file|old
write|O_EXCL|EINTR|-|new
fsync|O_EXCL|EIO|Write error on file|old
close|^renameat|EIO|Cannot close file|new
renameat|O_EXCL|EACCES|Cannot erase file|old
renameat|O_EXCL|EIO|Cannot erase file|old
fsync|^renameat|EIO|Write error on file|new
CASES
}

@test "killed at any step of the replacement, the file holds the whole old or new font" {
    need_strace
    setup_old_font
    trace_replacement
    echo y >answer
    for step in "openat O_TMPFILE" "write O_TMPFILE" "fsync O_TMPFILE" "linkat O_TMPFILE" \
        "renameat O_TMPFILE" "fsync ^renameat" "close ^fsync" "write ^renameat"; do
        read -r call after <<<"$step"
        when=$(ordinal "$call" "$after")
        [ -n "$when" ] || { echo "no $call after $after in the trace"; return 1; }
        cp old.font out.font
        status=0
        "${traced[@]}" -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$when" \
            "$CELLFIT" "$SAMPLE" out.font 14 <answer >/dev/null 2>&1 || status=$?
        [ "$status" -ne 0 ] || { echo "not killed at $step"; return 1; }
        cmp -s old.font out.font || cmp -s new.font out.font ||
            { echo "killed at $step: out.font is neither the old nor the new font"; return 1; }
    done
}

# The number of a signal, from its name.
signal_number() {
    kill -l "$1"
}

@test "a signal during the replacement waits until the new font is in place and reported" {
    need_strace
    setup_old_font
    trace_replacement
    answer y
    remember_listing
    # the signal, and the call at which it arrives: the new file's create, its fsync, its link
    # (XFSZ is ignored: a file size limit is a write error)
    for signal in INT TERM HUP QUIT PIPE USR1 ALRM; do
        for step in "openat O_TMPFILE" "fsync O_TMPFILE" "linkat O_TMPFILE"; do
            read -r call after <<<"$step"
            cp old.font out.font
            inject_at "$call" "$after" "signal=$signal" || return 1
            # Every signal as the system sets it by default, whatever the test runner's are;
            # strace hands them on as they are.
            runner=(env --default-signal "${runner[@]}")
            run_cellfit "$SAMPLE" out.font 14
            expect $((128 + $(signal_number "$signal"))) "$BANNER" "$(input_height 16)" \
                "$(question out.font)" "$CREATED" && replaced_by new.font ||
                { echo "$signal at $step"; return 1; }
        done
    done
}

@test "a signal sent while the font is being flushed waits until it is in place" {
    need_strace
    setup_old_font
    answer y
    remember_listing
    for signal in PIPE USR1 TERM; do
        cp old.font out.font
        "${traced[@]}" -qq -o /dev/null \
            -e trace=fsync -e inject=fsync:delay_enter=1000000:when=1 \
            env --default-signal "$CELLFIT" "$SAMPLE" out.font 14 <answer >stdout 2>stderr &
        tracer=$!
        # the signal is sent once the unnamed file is open, and so in its flush
        for _ in $(seq 100); do
            command=$(pgrep -P "$tracer") &&
                find "/proc/$command/fd" -lname '*(deleted)' 2>/dev/null | grep -q . && break
            sleep 0.02
        done
        kill -s "$signal" "$command"
        status=0
        wait "$tracer" || status=$?
        expect $((128 + $(signal_number "$signal"))) "$BANNER" "$(input_height 16)" \
            "$(question out.font)" "$CREATED" && replaced_by new.font ||
            { echo "signal $signal"; return 1; }
    done
}

@test "a file size limit is a write error, with the old file kept" {
    setup_old_font
    answer y
    remember_listing
    # 2 KiB: the old font fits, the new one does not
    runner=(sh -c 'ulimit -f 2 && exec "$@"' sh)
    run_cellfit "$SAMPLE" out.font 14
    expect 255 "$BANNER" "$(input_height 16)" "$(question out.font)" "Write error on file out.font\n"
    kept_old
}

@test "writes that store only part of the font still replace it with the whole font" {
    short_writes_library || return 1
    setup_old_font
    answer y
    remember_listing
    runner=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
        LD_PRELOAD="$BASE/short_writes.so")
    run_cellfit "$SAMPLE" out.font 14
    expect 0 "$BANNER" "$(input_height 16)" "$(question out.font)" "$CREATED"
    replaced_by new.font
}
