#include "file/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cellfit {
namespace {

bool isOpen(int handle) {
    return fcntl(handle, F_GETFD) != -1 || errno != EBADF;
}

} // namespace

bool openStandardStreams() {
    for (int handle = STDIN_FILENO; handle <= STDERR_FILENO; ++handle) {
        // The lowest free descriptor is this one, since those below it are open.
        if (!isOpen(handle) && open("/dev/null", O_RDWR) != handle) {
            return false;
        }
    }
    return true;
}

} // namespace cellfit
