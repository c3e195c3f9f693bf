#!/usr/bin/env bash
# Static analysis: clang-tidy (with .clang-tidy) and cppcheck over the project's code;
# fails on any finding. Needs the compile commands of the default and fuzz builds.
# Usage: tools/analyze.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The tests are left to cppcheck: GoogleTest's macros are outside these checks' concern.
mapfile -t sources < <(git ls-files --cached --others --exclude-standard 'app/*.cpp' 'file/*.cpp' 'font/*.cpp' 'gzip/*.cpp' 'psf/*.cpp' 'companion/*.cpp' 'cellfit-psf/*.cpp' 'cellfit-sheet/*.cpp' 'sheet/*.cpp' 'tools/*.cpp' | grep -v '_test\.cpp$')
mapfile -t fuzz_sources < <(git ls-files --cached --others --exclude-standard 'fuzz/*.cpp')

clang-tidy --quiet -p build/default "${sources[@]}" 2>/dev/null
clang-tidy --quiet -p build/fuzz "${fuzz_sources[@]}" 2>/dev/null
echo "analysis: clang-tidy clean over ${#sources[@]} + ${#fuzz_sources[@]} files"

cppcheck --quiet --error-exitcode=1 --enable=warning,style,performance,portability \
    --std=c++20 --language=c++ --library=posix --library=googletest --inline-suppr \
    --suppress=missingIncludeSystem -I . app companion cellfit-psf cellfit-sheet file font gzip psf sheet tools fuzz
echo "analysis: cppcheck clean over $(git ls-files --cached --others --exclude-standard '*.cpp' | grep -cv '^tests/') files"
