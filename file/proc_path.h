// The path in /proc by which an open handle, or a name in an open directory, is reached
// whatever its own path: "/proc/self/fd/N", or "/proc/self/fd/N/NAME".
#pragma once

#include <cstddef>

namespace cellfit {

// Room enough for the handle's path and a name of the longest a file system allows.
constexpr std::size_t procPathRoom = 32 + 256;

// Writes the path of `handle`, with "/" and `name` after it unless `name` is null, into
// `path`, without stdio; false, with errno ENAMETOOLONG, when it does not fit.
bool procPathOf(int handle, const char* name, char (&path)[procPathRoom]);

} // namespace cellfit
