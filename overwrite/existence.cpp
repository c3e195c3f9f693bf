#include "overwrite/existence.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cellfit {

ExistenceTest testOutput(const char* path) {
    struct stat target {};
    if (stat(path, &target) != 0 || S_ISREG(target.st_mode) || S_ISDIR(target.st_mode)) {
        // A file, a directory or nothing at all: the open tells which, or why not.
        const int handle = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (handle >= 0) {
            return ExistenceTest{Existence::Present, handle, 0};
        }
    } else if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0) {
        return ExistenceTest{Existence::Present, -1, 0};
    }
    return ExistenceTest{errno == ENOENT ? Existence::Absent : Existence::Refused, -1, errno};
}

void closeTestHandle(int handle) {
    if (handle >= 0) {
        (void)close(handle);
    }
}

} // namespace cellfit
