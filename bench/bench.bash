# What the benches share; each sets $bench, its name in what it prints, before it sources
# this file.

# missing WHAT: says that WHAT is missing and skips the check (77), but where everything is
# required.
missing() {
    echo "$bench: skipped: no $1 here" >&2
    [ "${CELLFIT_REQUIRE_ALL:-}" = 1 ] && exit 1
    exit 77
}

# instructions COMMAND...: the instructions COMMAND runs, as callgrind counts them.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --trace-children=no "$@" 2>&1 \
        >/dev/null </dev/null | sed -n 's/.*I *refs: *//p' | tr -d ,
}

# only_libraries BINARY LIBRARY...: fails where BINARY needs a shared library besides those
# named. Each one more is loaded, relocated and bound at every start (libstdc++'s binding
# alone costs more than a tenth of a conversion's floor); a companion needs the C library
# and its format libraries alone.
only_libraries() {
    local binary=$1 needed library
    shift
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    echo "$bench: $(basename "$binary") needs $needed"
    for library in $needed; do
        case " $* " in
        *" $library "*) ;;
        *) echo "$bench: $(basename "$binary") must not need $library" >&2; return 1 ;;
        esac
    done
}
