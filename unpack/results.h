// What unpacking and packing give, which unpack() and pack() pass on from each packing's
// own unpacker and packer, and the bounds by which they give OverLimit and TooBig.
#pragma once

#include <cstddef>

namespace cellfit {

// OverLimit: the data needs more memory to unpack than this program gives it (xz's
// dictionary), which is no fault of the data.
enum class UnpackResult : unsigned char { Done, Corrupt, Truncated, TooBig, OverLimit, NoLibrary };

enum class PackResult : unsigned char { Done, TooBig, NoLibrary, Failed };

// xz data is given at most this much memory to be unpacked with.
constexpr unsigned xzMemoryLimitMiB = 80;

// The most bytes that gzip's packing makes of `size` bytes: zlib's compressBound, which a
// test holds this to, and gzip's header and trailer. A constant, so that buffers can be
// sized by it; gzip data is given at least this much room to be packed into.
constexpr std::size_t gzipBound(std::size_t size) {
    constexpr std::size_t zlibOverhead = 13;
    constexpr std::size_t gzipHeaderAndTrailer = 18;
    return size + (size >> 12U) + (size >> 14U) + (size >> 25U) + zlibOverhead +
           gzipHeaderAndTrailer;
}

} // namespace cellfit
