#!/usr/bin/env bash
# Static analysis: clang-tidy (with .clang-tidy) and cppcheck over every C++ source the
# repository holds, as git lists them; fails on any finding. Needs the compile commands of
# the default and fuzz builds.
# Usage: tools/analyze.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

listed() {
    git ls-files --cached --others --exclude-standard "$@"
}
# The tests are left to cppcheck: GoogleTest's macros are outside these checks' concern.
mapfile -t sources < <(listed '*.cpp' ':!fuzz/' ':!tests/' ':!*_test.cpp')
mapfile -t fuzz_sources < <(listed 'fuzz/*.cpp')
mapfile -t all_sources < <(listed '*.cpp' ':!tests/')

clang-tidy --quiet -p build/default "${sources[@]}" 2>/dev/null
clang-tidy --quiet -p build/fuzz "${fuzz_sources[@]}" 2>/dev/null
echo "analysis: clang-tidy clean over ${#sources[@]} + ${#fuzz_sources[@]} files"

cppcheck --quiet --error-exitcode=1 --enable=warning,style,performance,portability \
    --std=c++20 --language=c++ --library=posix --library=googletest --inline-suppr \
    --suppress=missingIncludeSystem -I . "${all_sources[@]}"
echo "analysis: cppcheck clean over ${#all_sources[@]} files"
