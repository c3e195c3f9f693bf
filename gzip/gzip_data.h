// gzip data in memory, through zlib: recognised by its content, packed without a name or
// a time stamp, so that the same bytes always pack the same (unpack/ unpacks it).
#pragma once

#include <climits>
#include <cstddef>

namespace cellfit {

bool isGzip(const unsigned char* bytes, std::size_t size);

// The soname of the zlib the companions link, and cellfit opens for bytes that begin as
// gzip data.
constexpr char zlibSoname[] = "libz.so.1";

// The window bits by which zlib is asked for gzip's header and trailer: the largest window,
// 15, and 16.
constexpr int gzipWindowBits = 15 + 16;

// zlib counts in 32-bit numbers; the buffers here are far smaller than that.
constexpr unsigned zlibCount(std::size_t size) {
    return size > UINT_MAX ? UINT_MAX : static_cast<unsigned>(size);
}

// The most bytes that gzipBest can make of `size` bytes: zlib's compressBound, which a test
// holds this to, and gzip's header and trailer. A constant, so that buffers can be sized by it.
constexpr std::size_t gzipBound(std::size_t size) {
    constexpr std::size_t zlibOverhead = 13;
    constexpr std::size_t gzipHeaderAndTrailer = 18;
    return size + (size >> 12U) + (size >> 14U) + (size >> 25U) + zlibOverhead +
           gzipHeaderAndTrailer;
}

// Packs `plain` as gzip -9n would: the best compression, no name, no time stamp. `packed`
// holds gzipBound(size) bytes. Returns the packed size, or 0 if zlib fails.
std::size_t gzipBest(const unsigned char* plain, std::size_t size, unsigned char* packed);

} // namespace cellfit
