# Shared by the command tests: each test runs in a temporary directory of its own.

BANNER=$'\nCellfit Version '"$(sed -n 's/^project(cellfit VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")"$' - copyright 2026 the Cellfit developers\n'
USAGE=$'\nUsage:   Cellfit infile outfile height\n\n         -infile   file with old font\n         -outfile  file to receive new font\n         -height   scan lines in new font\n'
CREATED=$'\nNew font created...\n'
# The question before a replacement, a printf format of the file's name.
QUESTION='Overwrite output file %s ? (y/n)\n'

# Each test works in $WORK, a directory that the unprivileged user can reach too, unlike
# bats' own. Beside it, in $BASE, are copies of what the test's runs need from the source
# and build trees, which may well be private: the sample font as $SAMPLE, and the binaries
# once as_nobody has made them reachable.
setup() {
    umask 022
    ulimit -c 0 # a signal that dumps core leaves nothing behind
    BASE=$(mktemp -d "${TMPDIR:-/tmp}/cellfit-test.XXXXXX")
    WORK=$BASE/work
    mkdir "$WORK"
    chmod 755 "$BASE" "$WORK"
    SAMPLE=$BASE/frame-8x16.font
    cp "$SOURCE_DIR/samples/frame-8x16.font" "$SAMPLE"
    chmod 644 "$SAMPLE"
    cd "$WORK" || return 1
    runner=()
}

teardown() {
    cd / && rm -rf "$BASE"
}

# The report of the input height, with its line ends written as \n for expect.
input_height() {
    printf '\\nInput font is %d scan lines high\\n' "$1"
}

fontbytes() {
    python3 "$SOURCE_DIR/tests/fontbytes.py" "$@"
}

# Runs cellfit, behind the command in $runner if any, with standard input from $answers
# (default: nothing), keeping its exit status in $status and its streams in the files
# stdout and stderr.
run_cellfit() {
    status=0
    "${runner[@]}" "$CELLFIT" "$@" <"${answers:-/dev/null}" >stdout 2>stderr || status=$?
}

# expect STATUS TEXT...: the last run ended with STATUS, printed exactly the TEXTs on
# standard error, one after the other and with \n taken as a line end, and printed
# nothing on standard output.
expect() {
    printf '%b' "${@:2}" >expected-stderr
    if [ "$status" -ne "$1" ]; then
        echo "exit status $status, expected $1; standard error:"
        cat stderr
        return 1
    fi
    if ! cmp -s expected-stderr stderr; then
        echo "standard error differs (expected, then actual):"
        cat -A expected-stderr
        echo ---
        cat -A stderr
        return 1
    fi
    if [ -s stdout ]; then
        echo "standard output is not empty:"
        cat -A stdout
        return 1
    fi
}

# same_bytes EXPECTED ACTUAL
same_bytes() {
    cmp "$1" "$2"
}

# file_mode PATH: the permission bits, in octal
file_mode() {
    stat -c %a "$1"
}

# The names in a directory, one a line, hidden ones included.
listing() {
    ls -A "${1:-.}"
}

# Makes the next runs those of the unprivileged user, from copies of the commands that it
# can reach.
as_nobody() {
    need_root || return 1
    cp "$CELLFIT" "$BASE/cellfit"
    cp "$CELLFIT_PSF" "$BASE/cellfit-psf"
    cp "$CELLFIT_SHEET" "$BASE/cellfit-sheet"
    chmod 755 "$BASE/cellfit" "$BASE/cellfit-psf" "$BASE/cellfit-sheet"
    CELLFIT=$BASE/cellfit
    CELLFIT_PSF=$BASE/cellfit-psf
    CELLFIT_SHEET=$BASE/cellfit-sheet
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
}

# require WHAT COMMAND...: skips the test, with the reason, when COMMAND fails, as WHAT is
# missing here; with CELLFIT_REQUIRE_ALL=1 (the project's own CI sets it), fails instead.
require() {
    local what=$1
    shift
    if ! "$@" >/dev/null 2>&1; then
        if [ "${CELLFIT_REQUIRE_ALL:-}" = 1 ]; then
            echo "needed with CELLFIT_REQUIRE_ALL=1: $what"
            return 1
        fi
        skip "no $what here"
    fi
}

# commands_here NAME...: true when every one of the commands is here (command -v alone is
# true when any one is).
commands_here() {
    local name
    for name; do
        command -v "$name" >/dev/null || return 1
    done
}

need_root() {
    require "root (to drop privileges or mount)" test "$(id -u)" -eq 0
}

need_strace() {
    require "strace with fault injection" strace -f -o /dev/null -e inject=getpid:error=EIO true
}

# codepage_file FILE: a codepage file of kbd's layout, 9780 bytes: 34 bytes of header, then
# three fonts of 256 glyphs 8 pixels wide, 16, 14 and 8 lines high, each behind six bytes
# that begin with its height and width; each glyph's lines are its code plus the height.
codepage_file() {
    python3 -c '
import sys
out = bytearray(34)
for height in (16, 14, 8):
    out += bytes([height, 8, 0, 0, 0, 1])
    out += bytes((code + height) % 256 for code in range(256) for line in range(height))
assert len(out) == 9780
open(sys.argv[1], "wb").write(out)' "$1"
}

need_tmpfs() {
    need_root || return 1
    require "private mounts" unshare -m true
}

# strace, for a cellfit that may be built with sanitizers: LeakSanitizer cannot work under
# ptrace, so leaks are left to the runs that are not traced. A command, not a function, so
# that the shell's word on a traced run that a signal ended does not land in its stderr.
traced=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace)

# dry_run COMMAND...: runs the command (cellfit, or what starts it) once under strace, with
# standard input from $answers, and keeps the trace (with file names behind descriptors) in
# the file trace, so that a fault can then be aimed at one system call. Each call's number
# is kept apart in $BASE/numbered-trace, for ordinal.
dry_run() {
    "${traced[@]}" -n -y -o "$BASE/numbered-trace" \
        -e trace=openat,write,fsync,syncfs,close,renameat,renameat2,linkat,unlinkat \
        "${refused[@]}" "$@" <"${answers:-/dev/null}" >/dev/null 2>&1
    sed -E 's/^\[ *[0-9]+\] //' "$BASE/numbered-trace" >trace
}

# The calls of the last dry run that make the output, flush it, publish it, flush its
# directory and close it (those that failed left out), one a line as "CALL PATH", with a
# temporary name as .cellfit- and an unnamed file as #unnamed.
flush_order() {
    sed -nE '/O_TMPFILE|O_EXCL/,$p' trace | grep -v ' = -1 ' |
        grep -E '^(openat\(.*(O_TMPFILE|O_EXCL)|fsync|close\(.*(/\.cellfit-|/#|out.font)|renameat|linkat|unlinkat)' |
        sed -E 's/^([a-z0-9]+)\([^<]*<([^>]*)>.*/\1 \2/; s|/\.cellfit-.*|/.cellfit-|; s|/#[0-9]+$|/#unnamed|'
}

# refuse_unnamed: the next dry runs and injections go as on a file system without unnamed
# files, whose open fails with EOPNOTSUPP: the call is found in the last dry run's trace.
refuse_unnamed() {
    local when
    when=$(ordinal openat O_TMPFILE)
    [ -n "$when" ] || { echo "no unnamed file in the trace"; return 1; }
    refused=(-e inject="openat:error=EOPNOTSUPP:when=$when")
}
refused=()

# ordinal CALL PATTERN: which call of CALL is the first at or after the line of the last
# dry run's trace that matches PATTERN. strace's `when` counts the calls of each
# architecture apart: an i386 command started by an amd64 one (setpriv) makes its calls
# under numbers of its own, and the starter's calls of the same name do not count.
ordinal() {
    awk -v call="$1(" -v pattern="$2" '
        { line = $0; sub(/^\[ *[0-9]+\] /, "", line); number = substr($0, 1, length($0) - length(line)) }
        index(line, call) == 1 { count[number]++ }
        line ~ pattern { armed = 1 }
        armed && index(line, call) == 1 { print count[number]; exit }' "$BASE/numbered-trace"
}

# inject_at CALL PATTERN FAULT: the next runs go through strace, which makes the call that
# ordinal names fail with FAULT (error=E, signal=S, ...), or every such call for the
# pattern "-". Unnamed files stay refused after refuse_unnamed.
inject_at() {
    local when=
    if [ "$2" != - ]; then
        when=$(ordinal "$1" "$2")
        [ -n "$when" ] || { echo "no $1 after $2 in the trace"; return 1; }
        when=:when=$when
    fi
    runner=("${traced[@]}" -qq -o /dev/null -e trace="$1${refused[*]:+,openat}" -e inject="$1:$3$when"
        "${refused[@]}")
}

# A preloaded library that lets each write store at most 1000 bytes, as a pipe or a slow
# device may. Built here, into $BASE, by the C compiler.
short_writes_library() {
    require "a C compiler" command -v cc || return 1
    cat >"$BASE/short_writes.c" <<'C'
#define _GNU_SOURCE
#include <sys/syscall.h>
#include <unistd.h>
ssize_t write(int fd, const void *bytes, size_t count) {
    return syscall(SYS_write, fd, bytes, count > 1000 ? 1000 : count);
}
C
    # for the commands' word size: byte 4 of an ELF file is 1 for 32 bits, 2 for 64
    local bits=()
    [ "$(od -An -tu1 -j 4 -N 1 "$CELLFIT" | tr -d ' ')" = 2 ] || bits=(-m32)
    cc "${bits[@]}" -shared -fPIC -o "$BASE/short_writes.so" "$BASE/short_writes.c"
}

# hostile_names: names a message must not print as they are, one a line as a printf
# format: runs of controls, C1 controls as UTF-8 and as raw bytes, DEL, terminal sequences,
# bytes of no well-formed character (cut short, overlong, a surrogate, past U+10FFFF),
# separators and noncharacters; then names that are printed as typed in a UTF-8 locale:
# quotes, blanks, accents, an emoji, a combining accent and a bidi override, all printable
# characters, and bytes that are characters of ISO-8859-1 (a no-break space, été, ÿ); then
# two paths of about 4,000 bytes whose folders, made here, are controls between letters
# and between single quotes, the worst a quoted name takes, to a file of a name of its own.
hostile_names() {
    local folder=() path=""
    folder[0]=$(printf '\\001a%.0s' $(seq 127))
    folder[1]=$(printf "\\\\001'%.0s" $(seq 127))
    for i in $(seq 15); do
        path+="${folder[i % 2]}/"
    done
    mkdir -p -- "$(printf "$path")" "$(printf "${path//\\001a/\\002b}")" || return 1
    cat <<'NAMES'
a\n\nb
\n
x\302\2332J
x\2332J
a\177b
in\033]0;TITLE\007\033[2J
\001\002\003
tab\there
back\bspace\rreturn\v\f
\303
\340\200\200o
\355\240\200s
\364\220\200\200z
\300\257
u\342\200\250v
\357\277\276
\357\267\220
a'\nb
\n'x
it's\033
a b
it's
it's #1
#it's
a'(b)
~home
caf\303\251
e\314\201
\360\237\230\200
bi\342\200\256i
a\240b
\351t\351
\377
NAMES
    printf '%s\n' "${path}the font\\033[2J" "${path//\\001a/\\002b}it's"
}

# shown_as_ls NAME: NAME as ls shows it in its shell-escape style under the locale the
# commands run in (LC_ALL, and LOCPATH where it is one of the test's own; a UTF-8 one where
# none is set), from a file of that name made for the moment in a directory of its own.
shown_as_ls() {
    mkdir -p "$BASE/names" &&
        (cd "$BASE/names" && mkdir -p -- "$(dirname -- "./$1")" && : >"./$1" &&
            LC_ALL=${LC_ALL:-C.UTF-8} ls -d --quoting-style=shell-escape -- "$1" && rm -- "./$1")
}

# quoting_locales: the locales a name is shown in, one a line, each as LC_ALL's value and
# LOCPATH's (empty for the system's own): C.UTF-8, C, and one of ISO-8859-1, which
# localedef makes in $BASE/locales where it can, or the system's own. Fails, or skips,
# where C.UTF-8 or ISO-8859-1 is missing.
quoting_locales() {
    require "the C.UTF-8 locale" sh -c 'locale -a | grep -qix "c.utf-\?8"' || return 1
    local latin1 path=""
    if mkdir -p "$BASE/locales" &&
        localedef -i en_US -f ISO-8859-1 "$BASE/locales/en_US.ISO-8859-1" >/dev/null 2>&1; then
        latin1=en_US.ISO-8859-1 path=$BASE/locales
    else
        for latin1 in $(locale -a) ""; do
            [ "$(LC_ALL=$latin1 locale charmap 2>/dev/null)" != ISO-8859-1 ] || break
        done
    fi
    require "a locale of ISO-8859-1 (localedef and glibc's locales, or one installed)" \
        test -n "$latin1" || return 1
    printf '%s\n' "C.UTF-8 " "C " "$latin1 $path"
}

# use_locale LOCALE PATH: the commands, and ls, run in LOCALE from here on, found in PATH
# where it is not empty (a line of quoting_locales).
use_locale() {
    export LC_ALL=$1
    if [ -n "$2" ]; then export LOCPATH=$2; else unset LOCPATH; fi
}

# pastes_back TEXT NAME: bash reads TEXT as the one word NAME.
pastes_back() {
    [ "$(eval "printf '%s' $1" && printf x)" = "${2}x" ]
}

# shows_name NAME SHOWN: SHOWN is NAME in coreutils' shell-escape style: what ls shows, but
# for coreutils 9.1's fault with a single quote before a byte it escapes, where its text
# begins with an empty '' more, or, when the name begins with such a byte, is another name
# altogether (''$'\n'\''x' shown as '\n'\''x'); there SHOWN must paste back as NAME and hold
# nothing ls would escape.
shows_name() {
    local by_ls
    by_ls=$(shown_as_ls "$1") || return 1
    [[ $by_ls != "'''"* ]] || by_ls=${by_ls#"''"}
    if pastes_back "$by_ls" "$1"; then
        [ "$2" = "$by_ls" ]
    else
        pastes_back "$2" "$1" && [[ $(shown_as_ls "$2") != *"\$'"* ]]
    fi
}

# The umasks a user may have, and the mode each gives a file made as a plain create: one
# pair a line.
umask_modes() {
    printf '%s\n' "077 600" "027 640" "022 644" "002 664" "000 666"
}

# The project's version, as CMakeLists.txt gives it.
project_version() {
    sed -n 's/^project(cellfit VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt"
}

# option_cases RUN HELP VERSION OUTFILE: each case on standard input, "arguments; status;
# standard output (help, version or nothing); standard error", run by the function RUN:
# standard output is HELP, VERSION or empty, standard error and the status are the case's,
# and a failed run leaves no OUTFILE.
option_cases() {
    local run=$1 help=$2 version=$3 outfile=$4 args code out err
    while IFS=';' read -r args code out err; do
        eval "set -- $args"
        rm -f "$outfile"
        "$run" "$@"
        case $out in
        help) printf '%s\n' "$help" >expected-stdout ;;
        version) printf '%s\n' "$version" >expected-stdout ;;
        *) : >expected-stdout ;;
        esac
        cmp -s expected-stdout stdout || { echo "$args: standard output:" && cat stdout; return 1; }
        rm stdout && touch stdout
        expect "$code" "$err" || { echo "$args"; return 1; }
        [ "$code" = 0 ] || [ ! -e "$outfile" ] || { echo "$args wrote $outfile"; return 1; }
    done
}
