# Shared by the command tests: each test runs in a temporary directory of its own.

BANNER=$'\nCellfit Version 1.10 - copyright 2026 the Cellfit developers\n'
USAGE=$'\nUsage:   Cellfit infile outfile height\n\n         -infile   file with old font\n         -outfile  file to receive new font\n         -height   scan lines in new font\n'
CREATED=$'\nNew font created...\n'
SAMPLE="$SOURCE_DIR/samples/frame-8x16.font"

# A directory that the unprivileged user can reach too, unlike bats' own.
setup() {
    umask 022
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/cellfit-test.XXXXXX")
    chmod 755 "$WORK"
    cd "$WORK" || return 1
    runner=()
}

teardown() {
    cd / && rm -rf "$WORK"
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

# Makes the next runs those of the unprivileged user, from a copy of cellfit that it can
# reach.
as_nobody() {
    need_root
    cp "$CELLFIT" "$WORK/.cellfit-binary"
    chmod 755 "$WORK/.cellfit-binary"
    CELLFIT="$WORK/.cellfit-binary"
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
}

# Skips a test whose facility is missing, except under CI, where it must run.
require() {
    local what=$1
    shift
    if ! "$@" >/dev/null 2>&1; then
        if [ "${CI:-}" = true ]; then
            echo "needed under CI: $what"
            return 1
        fi
        skip "no $what here"
    fi
}

need_root() {
    require "root (to drop privileges or mount)" test "$(id -u)" -eq 0
}

need_strace() {
    require "strace with fault injection" strace -f -o /dev/null -e inject=getpid:error=EIO true
}

need_tmpfs() {
    need_root
    require "private mounts" unshare -m true
}

# strace, for a cellfit that may be built with sanitizers: LeakSanitizer cannot work under
# ptrace, so leaks are left to the runs that are not traced.
traced() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace "$@"
}
