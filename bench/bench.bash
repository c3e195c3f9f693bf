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

# without_libstdcxx BINARY: fails where BINARY needs libstdc++, whose symbols its start-up
# would bind at a cost of more than a tenth of a conversion's floor; a companion needs the C
# library and its format libraries alone.
without_libstdcxx() {
    local needed
    needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    echo "$bench: $(basename "$1") needs $needed"
    case " $needed" in
    *" libstdc++"*) echo "$bench: $(basename "$1") must not need libstdc++" >&2; return 1 ;;
    esac
}
