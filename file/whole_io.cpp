/*
 * Loops over read and write until the whole count has moved, retrying interrupted calls; reads
 * also wait in poll when a non-blocking descriptor has nothing yet.
 */
#include "file/whole_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace cellfit {

bool awaitInput(int handle) {
    pollfd input{handle, POLLIN, 0};
    while (poll(&input, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // A hang-up or an error on the descriptor ends the wait too; the next read reports it.
    return true;
}

ssize_t readFully(int handle, unsigned char* buffer, std::size_t capacity) {
    std::size_t count = 0;
    while (count < capacity) {
        const ssize_t got = read(handle, buffer + count, capacity - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // When the wait fails, errno is poll's and the next test returns -1.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && awaitInput(handle)) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        // With a capacity of 10, pieces of 4 and 6 bytes end the loop without another read.
        count += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(count);
}

bool writeAll(int handle, const void* bytes, std::size_t count) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(handle, next, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        // Going on could loop forever, and write set no errno to report.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace cellfit
