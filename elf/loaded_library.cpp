#include "elf/loaded_library.h"

#include <dlfcn.h>

namespace cellfit {

bool loadLibrary(const char* soname, const char* const* names, void** entries, std::size_t count) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        entries[i] = dlsym(library, names[i]);
        if (entries[i] == nullptr) {
            (void)dlclose(library);
            return false;
        }
    }
    return true; // left open: the entry points are used after this
}

} // namespace cellfit
