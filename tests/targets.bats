#!/usr/bin/env bats
# Every command writes its output one way, by what the output name is: a new name, a file,
# a link, a FIFO, a device, a pipe, a directory. And a failed run leaves nothing new.

load helpers

COMMANDS="cellfit psf sheet"

# The inputs, and what each command makes of them, in $BASE where a plain user reaches them.
setup_outputs() {
    python3 "$SOURCE_DIR/tests/psffont.py" make "$BASE/fx" || return 1
    PSF_IN=$BASE/fx/psf1-256.psf
    PSF_LOSS=$(python3 "$SOURCE_DIR/tests/psffont.py" loss "$PSF_IN" 14 default) || return 1
    cp "$BASE/fx/psf1-256.at14" "$BASE/expected.psf"
    fontbytes resize "$SAMPLE" 14 >"$BASE/expected.cellfit"
    "$CELLFIT_SHEET" "$SAMPLE" "$BASE/expected.sheet" </dev/null
    chmod 755 "$BASE/fx" && chmod 644 "$BASE"/fx/* "$BASE"/expected.*
    echo y >"$BASE/yes"
}

# command_line COMMAND OUTFILE: the words of a run of COMMAND into OUTFILE, in $words.
command_line() {
    case $1 in
    cellfit) words=("$CELLFIT" "$SAMPLE" "$2" "${HEIGHT:-14}") ;;
    psf) words=("$CELLFIT_PSF" "$PSF_IN" "$2" "${HEIGHT:-14}") ;;
    sheet) words=("$CELLFIT_SHEET" "${SHEET_FONT:-$SAMPLE}" "$2") ;;
    esac
}

# run_into COMMAND OUTFILE: runs COMMAND behind $runner, answering y to any question.
run_into() {
    command_line "$1" "$2"
    status=0
    "${runner[@]}" "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
}

# expect_run COMMAND OUTFILE ASKED MESSAGE REASON: the run asked about OUTFILE or not
# (ASKED yes or no), then wrote its output (MESSAGE and REASON -) or failed with cellfit's
# MESSAGE, or a companion's REASON.
expect_run() {
    local question=""
    [ "$3" = yes ] && question=${QUESTION/\%s/$2}
    case $1 in
    cellfit)
        if [ "$4" = - ]; then
            expect 0 "$BANNER" "$(input_height 16)" "$question" "$CREATED"
        else
            expect 255 "$BANNER" "$(input_height 16)" "$question" "$4 $2\n"
        fi ;;
    psf)
        local report="cellfit-psf: $PSF_IN: PSF1 font, 256 glyphs of 8x16, no Unicode table\n"
        if [ "$5" = - ]; then
            expect 0 "$report" "$question" "cellfit-psf: $2: written, 256 glyphs of 8x14$PSF_LOSS\n"
        else
            expect 1 "$report" "$question" "cellfit-psf: $2: $5\n"
        fi ;;
    sheet)
        if [ "$5" = - ]; then
            expect 0 ""
        else
            expect 1 "cellfit-sheet: $2: $5\n"
        fi ;;
    esac
}

# make_target KIND: makes `out` (in the current directory) a target of that kind, with
# `old` as what a file there held before. A reader, if any, copies what arrives to `received`.
make_target() {
    printf 'old contents' >old
    case $1 in
    new) ;;
    file) cp old out ;;
    link-to-file) mkdir -p elsewhere && cp old elsewhere/target && ln -s elsewhere/target out ;;
    dangling-link) ln -s nowhere/target out ;;
    fifo) mkfifo out && { timeout 10 cat out >received & } && reader=$! ;;
    device) mknod out c 1 3 ;; # the null device, made here
    full-device) mknod out c 1 7 ;;
    pipe) ln -s /proc/self/fd/1 out ;;
    directory) mkdir out ;;
    read-only) cp old out && chmod 444 out && chown 65534 out && chmod 777 . ;;
    esac
}

# check_target KIND COMMAND OUTCOME: what `out` is and holds after the run.
check_target() {
    local expected=$BASE/expected.$2
    case $3 in
    written)
        [ -f out ] && [ ! -L out ] && same_bytes "$expected" out || return 1
        [ "$1" != link-to-file ] || same_bytes old elsewhere/target ;;
    into)
        case $1 in
        fifo) wait "$reader" && [ -p out ] && same_bytes "$expected" received ;;
        device | full-device) [ -c out ] ;;
        pipe) same_bytes "$expected" received && [ "$(readlink out)" = /proc/self/fd/1 ] ;;
        esac ;;
    refused)
        case $1 in
        dangling-link) [ "$(readlink out)" = nowhere/target ] ;;
        directory) [ -d out ] && [ -z "$(listing out)" ] ;;
        read-only) same_bytes old out ;;
        esac ;;
    esac || return 1
    # nothing of the run's own beside it
    [ -z "$(compgen -G '.cellfit-*')" ] || { echo "left: $(listing)"; return 1; }
}

@test "each kind of target, for every command: what is asked, what is left there, what is said" {
    need_root # to make device nodes, and to run as a plain user
    setup_outputs
    # kind, whether the run asks (the sheet never does), what it does: written (a file in
    # its place), into (written straight into it), refused; cellfit's message and the
    # companions' reason on failure
    while IFS='|' read -r kind asks outcome message reason; do
        for command in $COMMANDS; do
            mkdir "$WORK/$kind-$command" && cd "$WORK/$kind-$command" || return 1
            make_target "$kind"
            runner=()
            if [ "$kind" = read-only ]; then
                as_nobody || return 1
                command_line "$command" out
            fi
            asked=$asks
            [ "$command" != sheet ] || asked=no
            if [ "$kind" = pipe ]; then
                command_line "$command" out
                { "${words[@]}" <"$BASE/yes" 2>stderr; echo $? >status; } | cat >received
                status=$(cat status) && rm status && : >stdout
            else
                run_into "$command" out
            fi
            expect_run "$command" out "$asked" "$message" "$reason" &&
                check_target "$kind" "$command" "$outcome" ||
                { echo "target: $kind, command: $command"; return 1; }
        done
    done <<'CASES'
new|no|written|-|-
file|yes|written|-|-
link-to-file|yes|written|-|-
dangling-link|no|refused|Cannot create file|File exists
fifo|yes|into|-|-
device|yes|into|-|-
full-device|yes|into|Write error on file|No space left on device
pipe|yes|into|-|-
directory|no|refused|Cannot create file|Is a directory
read-only|no|refused|Cannot create file|Permission denied
CASES
}

# permissions PATH: what a replacement must keep of a file: its mode, owner and group by
# number, and its ACL
permissions() {
    stat -c '%a %u %g' "$1" && getfacl -cpn "$1"
}

# link_to MODE OWNER: makes `out` a symbolic link, of OWNER's, to a file of root's of that
# mode outside the directory, as to a program; its mode, owner, group and bytes, which no
# run may change, are kept in $link_target.
link_to() {
    mkdir -p "$BASE/programs" && rm out || return 1
    printf 'a program of root' >"$BASE/programs/program"
    chown 0:0 "$BASE/programs/program" && chmod "$1" "$BASE/programs/program" || return 1
    ln -s "$BASE/programs/program" out && chown -h "$2" out || return 1
    link_target=$(target_state)
}

# The state of link_to's target.
target_state() {
    stat -c '%a %u %g' "$BASE/programs/program" && od -An -c "$BASE/programs/program"
}

@test "a replaced file keeps its mode, owner, group and ACL, for every command, unnamed, named or without /proc" {
    need_root # to give files to other users and groups, and to run as a plain user
    need_strace || return 1
    require "ACLs (setfacl)" sh -c 'command -v setfacl && command -v getfacl && setfacl -m u:65534:r .'
    setup_outputs
    as_nobody || return 1
    nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    member=(setpriv --reuid=65534 --regid=65534 --groups=4242)
    # who runs it; what the directory and the old file are made; what the file is after:
    # "same" as it was, or its mode, owner and group where they cannot all be kept, and
    # where no set-ID or sticky bit is given again. A link's target is not the old file:
    # what replaces the link is made as a new file is ("as-new": as a file the user makes
    # there). 4242 and 4243 are groups of no one else here, 4244 a user of none.
    while IFS='|' read -r who directory file after; do
        for command in $COMMANDS; do
            for path in unnamed named no-proc; do
                mkdir "$WORK/case" && cd "$WORK/case" || return 1
                chmod 777 . && eval "$directory"
                command_line "$command" out
                [ "$command" != psf ] || words=("${words[0]}" -f "${words[@]:1}")
                runner=()
                [ "$who" = root ] || eval "runner=(\"\${$who[@]}\")"
                if [ "$after" = as-new ]; then
                    "${runner[@]}" touch fresh && as_new=$(permissions fresh) && rm fresh || return 1
                fi
                refused=()
                if [ "$path" = named ]; then
                    printf 'old contents' >out && eval "$file"
                    answers=$BASE/yes dry_run "${runner[@]}" "${words[@]}"
                    refuse_unnamed || return 1
                    runner=("${traced[@]}" -qq -o /dev/null -e trace=openat "${refused[@]}" "${runner[@]}")
                    rm -f out
                fi
                # the old file's ACL read as where /proc is not mounted
                [ "$path" != no-proc ] ||
                    runner=("${traced[@]}" -qq -o /dev/null -e trace=lgetxattr -e inject=lgetxattr:error=ENOENT "${runner[@]}")
                link_target=
                printf 'old contents' >out && eval "$file"
                before=$(permissions out)
                status=0
                "${runner[@]}" "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
                asked=no
                [ "$command" != cellfit ] || asked=yes
                expect_run "$command" out "$asked" - - && check_target file "$command" written || {
                    echo "$who, $directory, $file: $command, $path"
                    return 1
                }
                if [ "$after" = same ]; then
                    [ "$(permissions out)" = "$before" ]
                elif [ "$after" = as-new ]; then
                    [ "$(permissions out)" = "$as_new" ]
                else
                    [ "$(stat -c '%a %u %g' out)" = "$after" ] && [ "$(getfacl -cpn out | grep -c .)" = 3 ]
                fi && [ "$(target_state 2>/dev/null)" = "$link_target" ] || {
                    echo "$who, $directory, $file: $command, $path; before, then after:"
                    echo "$before" && permissions out
                    return 1
                }
                cd "$WORK" && rm -rf case
            done
        done
    done <<'CASES'
root|:|chmod 600 out|same
root|:|chown 65534:4242 out && chmod 640 out|same
root|chgrp 4243 . && chmod g+s .|chgrp 4242 out && chmod 664 out|same
root|chgrp 4243 . && chmod g+s .|chgrp 4243 out && chmod 2660 out|660 0 4243
root|:|chmod 640 out && setfacl -m u:65534:rw,g:4242:r out|same
root|setfacl -d -m u:65534:rw,g::r,o::- .|setfacl -b out && chmod 600 out|same
nobody|:|chown 65534:65534 out && chmod 600 out|same
member|:|chown 65534:4242 out && chmod 640 out|same
member|chgrp 4243 . && chmod g+s .|chown 65534:4242 out && chmod 660 out|same
nobody|:|chown 65534:65534 out && chmod 640 out && setfacl -m u:0:r out|same
nobody|:|chown 65534:4242 out && chmod 640 out|600 65534 65534
nobody|:|chown 65534:4242 out && chmod 654 out|644 65534 65534
root|:|chmod 4755 out|755 0 0
root|:|chmod 2755 out|755 0 0
root|:|chown 65534:4242 out && chmod 6750 out|750 65534 4242
root|:|chmod 1644 out|644 0 0
nobody|:|chown 65534:65534 out && chmod 4755 out|755 65534 65534
nobody|:|chown 65534:65534 out && chmod 2755 out|755 65534 65534
nobody|:|chown 65534:65534 out && chmod 2644 out|644 65534 65534
member|:|chown 65534:4242 out && chmod 3664 out|664 65534 4242
root|chown 4244 .|link_to 4755 4244|644 0 0
root|chown 4244:4243 . && chmod g+s .|link_to 6750 4244|644 0 4243
nobody|chown 4244 .|link_to 6777 4244|644 65534 65534
root|chown 4244 . && setfacl -d -m u:65534:rw,g::r,o::- .|link_to 4755 4244|as-new
member|chown 4244:4243 . && chmod g+s . && setfacl -d -m g:4242:rw .|link_to 6777 4244|as-new
CASES
}

# old_file OWNER MODE: `out` made anew as an old file of OWNER's (user:group) with MODE.
old_file() {
    rm -f out && printf 'old contents' >out && chown "$1" out && chmod "$2" out
}

# force_named COMMAND-WORDS...: the next runs make the new file under a temporary name, as
# on a file system without unnamed files; `out` is made again by $remake after the dry run.
force_named() {
    answers=$BASE/yes dry_run "$@" && refuse_unnamed || return 1
    eval "$remake"
}

@test "a file that replaces another is made open to no one else, and has its owner, group and mode before a byte is written, for every command" {
    need_root # to give the old file to another user and group
    need_strace || return 1
    setup_outputs
    # the new file's open: unnamed, or under a temporary name, which is made 0600; the old
    # file's mode, and the new file's steps: a mode it has already is not given again
    while IFS='|' read -r path open mode old steps; do
        for command in $COMMANDS; do
            mkdir "$WORK/case" && cd "$WORK/case" || return 1
            command_line "$command" out
            [ "$command" != psf ] || words=("${words[0]}" -f "${words[@]:1}")
            remake="old_file 65534:4242 $old"
            eval "$remake"
            refused=()
            [ "$path" = unnamed ] || force_named "${words[@]}" || return 1
            status=0
            # an i386 command changes the owner by fchown32, which amd64's own calls lack
            "${traced[@]}" -qq -o trace -e trace=openat,fchown,?fchown32,fchmod,write "${refused[@]}" \
                "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
            asked=no
            [ "$command" != cellfit ] || asked=yes
            expect_run "$command" out "$asked" - - && check_target file "$command" written &&
                [ "$(stat -c '%a %u %g' out)" = "$old 65534 4242" ] || { echo "$command, $path"; return 1; }
            # the line of the new file's open, of its fchown, its fchmod and its first write
            awk -v open="$open" '
                !file && index($0, open) && / = [0-9]+$/ {
                    file = $NF; print NR, "open", $0; next }
                file && (index($0, "fchown(" file ",") == 1 || index($0, "fchown32(" file ",") == 1) &&
                    !owner { owner = 1; print NR, "fchown" }
                file && index($0, "fchmod(" file ",") == 1 && !mode { mode = 1; print NR, "fchmod" }
                file && index($0, "write(" file ",") == 1 { print NR, "write"; exit }' trace >steps
            [ "$(cut -d' ' -f2 steps | paste -sd' ')" = "$steps" ] &&
                grep -q "^[0-9]* open .*, $mode) = [0-9]*$" steps ||
                { echo "$command, $path:"; cat steps; cat trace; return 1; }
            cd "$WORK" && rm -rf case
        done
    done <<'CASES'
unnamed|O_TMPFILE|0666|640|open fchown fchmod write
named|O_EXCL|0600|640|open fchown fchmod write
unnamed|O_TMPFILE|0666|644|open fchown write
named|O_EXCL|0600|600|open fchown write
CASES
}

@test "where every change of mode is refused, a mode already right is kept and one that would be narrowed keeps the old file, for every command" {
    need_root # to run as a plain user
    need_strace || return 1
    setup_outputs
    as_nobody || return 1
    nobody=("${runner[@]}")
    # who runs it, the error every chmod gives, the path, the old file's mode; then the new
    # file's mode, or the companions' reason where the old file is kept (cellfit says
    # "Cannot re-create file"). An unnamed file is made with the mode of a new one (644
    # here), a temporary name 600; a mode that cannot be given is taken only where it opens
    # the file to no more than the old one did.
    while IFS='|' read -r who error path mode after; do
        for command in $COMMANDS; do
            mkdir "$WORK/case" && cd "$WORK/case" && chmod 777 . || return 1
            command_line "$command" out
            [ "$command" != psf ] || words=("${words[0]}" -f "${words[@]:1}")
            runner=()
            owner=0:0
            [ "$who" = root ] || { runner=("${nobody[@]}") && owner=65534:65534; }
            remake="old_file $owner $mode"
            eval "$remake"
            refused=()
            [ "$path" = unnamed ] || force_named "${runner[@]}" "${words[@]}" || return 1
            runner=("${traced[@]}" -qq -o /dev/null -e trace=openat,chmod,fchmod,fchmodat
                -e inject=chmod,fchmod,fchmodat:error="$error" "${refused[@]}" "${runner[@]}")
            status=0
            "${runner[@]}" "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
            asked=no
            [ "$command" != cellfit ] || asked=yes
            if [[ $after == [0-7]* ]]; then
                expect_run "$command" out "$asked" - - && check_target file "$command" written &&
                    [ "$(stat -c '%a %u %g' out)" = "$after ${owner/:/ }" ]
            else
                expect_run "$command" out "$asked" "Cannot re-create file" "$after" &&
                    [ "$(cat out)" = "old contents" ] && [ "$(file_mode out)" = "$mode" ] &&
                    [ "$(listing)" = "$(printf 'expected-stderr\nout\nstderr\nstdout')" ]
            fi || { echo "$who, $error, $path, $mode: $command"; listing; return 1; }
            cd "$WORK" && rm -rf case
        done
    done <<'CASES'
root|EPERM|unnamed|644|644
root|ENOSYS|unnamed|644|644
root|EPERM|unnamed|600|Operation not permitted
root|ENOSYS|unnamed|600|Function not implemented
root|EPERM|unnamed|664|644
root|EPERM|named|600|600
root|ENOSYS|named|600|600
root|EPERM|named|644|600
nobody|EPERM|unnamed|644|644
nobody|ENOSYS|unnamed|600|Function not implemented
nobody|EPERM|named|600|600
CASES
}

@test "a write that fails on a new name leaves nothing there, for every command" {
    need_tmpfs
    need_strace
    setup_outputs
    HEIGHT=32 # outputs of 8 KiB and more
    # and a picture of as much: glyphs of noise, which its palette and packing leave large
    python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(4096)))' >noise.font
    SHEET_FONT=$PWD/noise.font
    "$CELLFIT_SHEET" "$SHEET_FONT" noise.png </dev/null
    [ "$(stat -c %s noise.png)" -gt 8192 ] || return 1
    mkdir full
    # the fault, cellfit's message and the companions' reason
    while IFS='|' read -r fault message reason; do
        for command in $COMMANDS; do
            command_line "$command" full/out
            case $fault in
            full) runner=(unshare -m sh -c 'mount -t tmpfs -o size=4k cellfit-test full && "$@"' sh) ;;
            size-limit) runner=(sh -c 'ulimit -f 4 && exec "$@"' sh) ;;
            fsync) runner=("${traced[@]}" -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO:when=1) ;;
            esac
            status=0
            "${runner[@]}" "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
            expect_run "$command" full/out no "$message" "$reason" &&
                [ -z "$(listing full)" ] || { echo "$fault, $command: $(listing full)"; return 1; }
        done
    done <<'CASES'
full|Write error on file|No space left on device
size-limit|Write error on file|File too large
fsync|Write error on file|Input/output error
CASES
}

@test "an interrupt that comes while a failing write is held ends the run as an interrupt" {
    need_strace
    setup_outputs
    for command in $COMMANDS; do
        command_line "$command" out
        status=0
        "${traced[@]}" -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO:signal=INT:when=1 \
            env --default-signal "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
        # the failure's own message, then the interrupt's status
        [ "$status" -eq 130 ] || { echo "$command: status $status"; return 1; }
        status=$([ "$command" = cellfit ] && echo 255 || echo 1)
        expect_run "$command" out no "Write error on file" "Input/output error" || return 1
        [ ! -e out ] && [ -z "$(compgen -G '.cellfit-*')" ] || { echo "$command: left $(listing)"; return 1; }
    done
}

@test "a directory that may be written but not read is flushed with its file system" {
    need_strace
    setup_outputs
    as_nobody || return 1
    mkdir blind
    chown 65534 blind
    chmod 300 blind
    for command in $COMMANDS; do
        command_line "$command" blind/out-$command
        status=0
        "${traced[@]}" -f -qq -o trace -e trace=syncfs,write "${runner[@]}" "${words[@]}" \
            <"$BASE/yes" >stdout 2>stderr || status=$?
        expect_run "$command" "blind/out-$command" no - - || { echo "$command"; return 1; }
        same_bytes "$BASE/expected.$command" "blind/out-$command" || return 1
        # the flush succeeded before the run said anything more
        grep -n '^[0-9]* *syncfs(.*) *= 0' trace | head -n 1 >flush
        [ -s flush ] || { echo "$command: no syncfs"; cat trace; return 1; }
        if [ "$command" != sheet ]; then
            last_write=$(grep -n 'write(2,' trace | tail -n 1 | cut -d: -f1)
            [ "$(cut -d: -f1 flush)" -lt "$last_write" ] || { echo "$command: report before the flush"; return 1; }
        fi
    done
}

@test "a TERM at the flush waits until the output is in place and reported, for every command" {
    need_strace
    setup_outputs
    # a new name, and an old file replaced after the question
    for kind in new file; do
        for command in $COMMANDS; do
            rm -f out && make_target "$kind"
            status=0
            command_line "$command" out
            "${traced[@]}" -qq -o /dev/null -e trace=fsync -e inject=fsync:signal=TERM:when=1 \
                env --default-signal "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
            [ "$status" -eq 143 ] || { echo "$command, $kind: status $status"; return 1; }
            asked=no
            [ "$kind" = new ] || [ "$command" = sheet ] || asked=yes
            status=0
            expect_run "$command" out "$asked" - - && check_target "$kind" "$command" written ||
                { echo "$command, $kind"; return 1; }
        done
    done
}

@test "an output two directories down is made and flushed in its own directory" {
    need_strace
    setup_outputs
    as_nobody || return 1
    # a/b may be written by the user, a may not: a file made or replaced anywhere but in
    # a/b would fail
    mkdir -p a/b
    chown 65534 a/b
    for command in $COMMANDS; do
        for kind in new file; do
            [ "$kind" = new ] || cp "$BASE/yes" a/b/out
            chown -h 65534 a/b/out 2>/dev/null || true
            status=0
            command_line "$command" a/b/out
            "${traced[@]}" -f -qq -o trace -y -e trace=fsync,renameat,renameat2 "${runner[@]}" "${words[@]}" \
                <"$BASE/yes" >stdout 2>stderr || status=$?
            asked=no
            [ "$kind" = new ] || [ "$command" = sheet ] || asked=yes
            expect_run "$command" a/b/out "$asked" - - &&
                same_bytes "$BASE/expected.$command" a/b/out || { echo "$command, $kind"; return 1; }
            # the directory flushed is a/b, and nothing is left there
            grep -q "^[0-9]* *fsync([0-9]*<$PWD/a/b>)" trace || { echo "$command, $kind:"; cat trace; return 1; }
            [ "$(listing a/b)" = out ] && [ "$(listing a)" = b ] || return 1
            rm a/b/out
        done
    done
}

@test "an interrupted read of the input is read again, for every command" {
    need_strace
    setup_outputs
    for command in $COMMANDS; do
        rm -f out
        command_line "$command" out
        status=0
        "${traced[@]}" -qq -o /dev/null -P "${words[1]}" -e trace=read -e inject=read:error=EINTR:when=1 \
            "${words[@]}" <"$BASE/yes" >stdout 2>stderr || status=$?
        expect_run "$command" out no - - && same_bytes "$BASE/expected.$command" out ||
            { echo "$command"; return 1; }
    done
}
