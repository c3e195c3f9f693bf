// The fuzz targets' check of an invariant: one that fails aborts, which is what the fuzzer
// catches, after telling which check it was, as the fuzzer shows only the abort.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace harness {

inline void check(bool condition, const char* what = nullptr, int line = __builtin_LINE(),
                  const char* file = __builtin_FILE()) {
    if (!condition) {
        (void)std::fprintf(stderr, "%s:%d: broken: %s\n", file, line,
                           what != nullptr ? what : "the check");
        std::abort();
    }
}

} // namespace harness
