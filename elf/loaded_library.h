// A library opened by its soname when first needed, and the entry points it is used by.
#pragma once

#include <cstddef>

namespace cellfit {

// Opens the library `soname` (once; it stays open for the run) and sets each of `entries`
// to the address of the symbol of the same place in `names`. False, with nothing set, if
// the library or one of the symbols cannot be found.
bool loadLibrary(const char* soname, const char* const* names, void** entries, std::size_t count);

// The entry point at `address` as the function type the caller declares for it: the POSIX
// way from dlsym's object pointer to a function.
template <typename Function> Function entryPoint(void* address) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<Function>(address);
}

// Opens `soname` as loadLibrary does and sets each of `functions` to the entry point of the
// name of the same place in `names`, as its own function type.
template <typename... Functions>
bool loadEntryPoints(const char* soname, const char* const (&names)[sizeof...(Functions)],
                     Functions&... functions) {
    void* entries[sizeof...(Functions)] = {};
    if (!loadLibrary(soname, names, entries, sizeof...(Functions))) {
        return false;
    }
    std::size_t at = 0;
    ((functions = entryPoint<Functions>(entries[at++])), ...);
    return true;
}

} // namespace cellfit
