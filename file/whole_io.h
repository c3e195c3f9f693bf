// Whole reads and whole writes on a descriptor, through short and interrupted transfers.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace cellfit {

// Waits until `handle`, which another program may have left non-blocking, has something
// to read: a read that found nothing yet, rather than nothing more, may then go on. False
// if the wait fails (errno tells why).
bool awaitInput(int handle);

// Reads until `capacity` bytes have come or the file ends, since a pipe may deliver a file
// in pieces. Returns the byte count, or -1 on a read error (errno tells which).
ssize_t readFully(int handle, unsigned char* buffer, std::size_t capacity);

// Writes every byte, going on after short writes and interrupted ones. False on an error
// (errno tells which); a write that stores nothing counts as one.
bool writeAll(int handle, const void* bytes, std::size_t count);

} // namespace cellfit
