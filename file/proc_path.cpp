#include "file/proc_path.h"

#include <cerrno>
#include <cstring>

namespace cellfit {

bool procPathOf(int handle, const char* name, char (&path)[procPathRoom]) {
    static constexpr char prefix[] = "/proc/self/fd/";
    std::memcpy(path, prefix, sizeof prefix - 1);
    char digits[12];
    int count = 0;
    auto rest = static_cast<unsigned>(handle);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    char* next = path + sizeof prefix - 1;
    while (count > 0) {
        *next++ = digits[--count];
    }
    if (name == nullptr) {
        *next = '\0';
        return true;
    }
    *next++ = '/';
    const std::size_t length = std::strlen(name);
    if (length >= static_cast<std::size_t>(path + procPathRoom - next)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(next, name, length + 1);
    return true;
}

} // namespace cellfit
