#!/usr/bin/env bash
# Builds the commands for another architecture and tests them there: i386 natively (the
# whole suite, plainly and under UndefinedBehaviorSanitizer), armhf and s390x under
# qemu-user (the unit tests). Then runs the real commands over every installed console
# font, the PSF fixtures and the sample font, and compares every output, message and exit
# status byte for byte with this machine's own build. The tests that use strace or mounts
# need a native build and run on amd64 alone.
# Usage: tools/cross-test.sh i386|armhf|s390x
# Needs what .ci/run installs for it: g++-12-multilib and the i386 libraries, the cross
# compilers and armhf libraries, qemu-user, and apt lists for s390x (dpkg
# --add-architecture s390x), from which zlib, libpng and the libraries of bzip2, xz and zstd
# are unpacked into a sysroot.
set -euo pipefail
arch=${1:?usage: tools/cross-test.sh i386|armhf|s390x}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

# The build to compare with: this machine's own.
native=build/default
if [ ! -x "$native/cellfit-psf" ]; then
    cmake --preset default >/dev/null
    cmake --build "$native" -j "$jobs" >/dev/null
fi

# The power-cut test is this machine's, on its own file systems; it needs nothing of another
# architecture, and its FUSE tool would need libfuse3 built for it.
configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" --fresh --no-warn-unused-cli -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_TOOLCHAIN_FILE="$root/tools/toolchains/$arch.cmake" \
        -DCELLFIT_MEASURE_STARTUP=OFF -DCELLFIT_TEST_PACKAGE=OFF -DCELLFIT_POWER_CUT_TEST=OFF "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" >/dev/null
}

# run_tests DIR: every test of the build in DIR; all of its output if one fails.
run_tests() {
    if ! ctest --test-dir "$1" -j "$jobs" --output-on-failure >"$1/tests.log" 2>&1; then
        cat "$1/tests.log"
        echo "cross-test: $arch: tests failed in $1"
        exit 1
    fi
    echo "cross-test: $arch: $(grep -o '[0-9]* tests failed out of [0-9]*' "$1/tests.log") in $1"
}

emulator=()
case $arch in
i386)
    configure build/i386 -DCMAKE_BUILD_TYPE=Release
    run_tests build/i386
    ubsan="-fsanitize=undefined -fno-sanitize-recover=all"
    configure build/i386-ubsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$ubsan" \
        -DCMAKE_EXE_LINKER_FLAGS="$ubsan"
    run_tests build/i386-ubsan
    ;;
armhf)
    emulator=(qemu-arm -L /usr/arm-linux-gnueabihf -E LD_LIBRARY_PATH=/usr/lib/arm-linux-gnueabihf)
    ;;
s390x)
    sysroot=$root/build/sysroot-s390x
    if [ ! -e "$sysroot/usr/include/png.h" ] || [ ! -e "$sysroot/debs/with-packers" ] ||
        [ ! -e "$sysroot/usr/lib/locale/C.utf8" ]; then
        rm -rf "$sysroot" && mkdir -p "$sysroot/debs"
        (cd "$sysroot/debs" && apt-get download -q zlib1g:s390x zlib1g-dev:s390x libpng16-16:s390x \
            libpng-dev:s390x libbz2-1.0:s390x liblzma5:s390x libzstd1:s390x libc-bin:s390x 2>/dev/null)
        touch "$sysroot/debs/with-packers" # a sysroot made before it had them is made anew
        for deb in "$sysroot"/debs/*.deb; do dpkg -x "$deb" "$sysroot"; done
        # links that name a library by its absolute path name it inside the sysroot
        find "$sysroot" -type l -lname '/*' | while read -r link; do
            ln -sfn "$sysroot$(readlink "$link")" "$link"
        done
    fi
    export CELLFIT_SYSROOT=$sysroot
    # its own C.UTF-8 locale: a locale's files are in the byte order of the C library that reads them
    emulator=(qemu-s390x -L /usr/s390x-linux-gnu
        -E "LD_LIBRARY_PATH=$sysroot/usr/lib/s390x-linux-gnu:$sysroot/lib/s390x-linux-gnu"
        -E "LOCPATH=$sysroot/usr/lib/locale")
    ;;
*)
    echo "cross-test: no such architecture: $arch" >&2
    exit 2
    ;;
esac
foreign=build/$arch
if [ "$arch" != i386 ]; then
    configure "$foreign" -DCMAKE_BUILD_TYPE=Release -DCELLFIT_COMMAND_TESTS=OFF \
        -DCELLFIT_GTEST_SOURCE=/usr/src/googletest
    run_tests "$foreign"
fi
file -b "$foreign/cellfit-psf" | cut -d, -f1-2

# Every run is made twice, by the native commands and by the foreign ones, each in a
# directory of its own with the same name, so that the messages name the same files. The
# runs go on in parallel, one per processor.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/native" "$work/foreign" "$work/in" "$work/setup" "$work/differ" "$work/done"
python3 tests/psffont.py make "$work/in/fx" >/dev/null
cp samples/frame-8x16.font "$work/in/"
fonts=("$work"/in/fx/*.psf /usr/share/consolefonts/*.psf*)

# run_both NAME SETUP COMMAND ARGS...: COMMAND (cellfit, cellfit-psf or cellfit-sheet) on
# ARGS, in a run directory that starts as a copy of setup/SETUP, whose `answer` is standard
# input, both ways; then compares the two directories and keeps their differences.
run_both() {
    local name=$1 setup=$2 command=$3
    shift 3
    for side in native foreign; do
        local binary=$root/$native/$command runner=()
        if [ "$side" = foreign ]; then
            binary=$root/$foreign/$command
            runner=("${emulator[@]}")
        fi
        local dir=$work/$side/$name
        mkdir "$dir" && cp -r "$work/setup/$setup/." "$dir"
        (cd "$dir" && status=0 && { "${runner[@]}" "$binary" "$@" <answer >stdout 2>stderr || status=$?; } &&
            echo "$status" >status && rm answer)
    done
    if ! diff -r "$work/native/$name" "$work/foreign/$name" >"$work/diff-$name"; then
        { echo "cross-test: $arch differs from amd64 on: $command $*" && head -n 20 "$work/diff-$name"; } \
            >"$work/differ/$name"
    fi
    rm -rf "$work/native/$name" "$work/foreign/$name" "$work/diff-$name"
    touch "$work/done/$name"
}

# setup NAME ANSWER [FILE CONTENTS]: a run directory's start, with ANSWER as standard input.
setup() {
    mkdir "$work/setup/$1"
    printf '%s' "$2" >"$work/setup/$1/answer"
    [ $# -eq 2 ] || printf '%s' "$4" >"$work/setup/$1/$3"
}

# The runs, one a line: name, setup, command, arguments, separated by tabs.
runs() {
    for font in "${fonts[@]}"; do
        name=$(basename "$font")
        for height in 4 14 32; do
            printf '%s\t' "$name-$height" empty cellfit-psf "$font" "out-$name" "$height"
            echo
        done
        printf '%s\t' "$name-gz" empty cellfit-psf "$font" out.psf.gz 16 && echo
        # bzip2, xz and zstd through the other architecture's libraries, for the fixtures,
        # which hold every kind of font
        if [[ $font == "$work"/in/fx/* ]]; then
            for ending in bz2 xz zst; do
                printf '%s\t' "$name-$ending" empty cellfit-psf "$font" "out.psf.$ending" 16 && echo
            done
        fi
        printf '%s\t' "$name-least" empty cellfit-psf -a least-loss "$font" out.psf 13 && echo
        printf '%s\t' "$name-sheet" empty cellfit-sheet "$font" sheet.png && echo
    done
    # the fixtures' cuts to 14 lines, drawn over the originals
    for cut in "$work"/in/fx/*.at14; do
        name=$(basename "$cut" .at14)
        printf '%s\t' "$name-compare" empty cellfit-sheet --compare "$work/in/fx/$name.psf" "$cut" \
            sheet.png && echo
    done
    for height in 3 4 8 14 16 20 32 33 abc; do
        printf '%s\t' "sample-$height" empty cellfit "$work/in/frame-8x16.font" out.font "$height"
        echo
    done
    # the question and its answers, on an existing file
    local n=0
    for answer in y n "maybe" "No thanks" ""; do
        n=$((n + 1))
        setup "answer-$n" "$answer" out.font old
        printf '%s\t' "question-$n" "answer-$n" cellfit "$work/in/frame-8x16.font" out.font 14 && echo
        printf '%s\t' "question-psf-$n" "answer-$n" cellfit-psf "$work/in/fx/psf2-w9.psf" out.font 14
        echo
    done
}

# run_line LINE: one line of the runs, as run_both's arguments.
run_line() {
    local run emulator
    IFS=$'\t' read -r -a run <<<"$1"
    read -r -a emulator <<<"$emulator_words"
    run_both "${run[@]}"
}

setup empty ""
runs >"$work/runs"
export -f run_both run_line
export work root native foreign arch emulator_words="${emulator[*]}"
xargs -d '\n' -n 1 -P "$jobs" bash -c 'run_line "$1"' run <"$work/runs"
runs=$(wc -l <"$work/runs")
mismatches=$(find "$work/differ" -type f | wc -l)
compared=$(find "$work/done" -type f | wc -l)
[ "$compared" -eq "$runs" ] || { echo "cross-test: only $compared of $runs runs were compared"; exit 1; }
[ "$mismatches" -eq 0 ] || cat "$work"/differ/* | head -n 100
echo "cross-test: $arch: $runs runs, $mismatches differ from amd64"
[ "$mismatches" -eq 0 ]
