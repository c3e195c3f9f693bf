// What cellfit and the companions know of gzip data before zlib reads it: a member's magic,
// the window bits by which zlib is asked for gzip's header and trailer, and the soname of
// zlib. Needs no zlib: cellfit opens it only for bytes that begin as gzip data.
#pragma once

#include <cstddef>

namespace cellfit {

// The soname of the zlib the companions link, and cellfit opens for bytes that begin as
// gzip data.
inline constexpr char zlibSoname[] = "libz.so.1";

// The window bits by which zlib is asked for gzip's header and trailer: the largest window,
// 15, and 16.
inline constexpr int gzipWindowBits = 15 + 16;

// Whether the bytes begin with a gzip member's magic, 1F 8B: what packingOf tells gzip data
// by, and what may follow a member, as another.
constexpr bool beginsGzipMember(const unsigned char* bytes, std::size_t size) {
    return size >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

} // namespace cellfit
