// gzip data in memory, through zlib: recognised by its content, packed without a name or
// a time stamp, so that the same bytes always pack the same.
#pragma once

#include <cstddef>

namespace cellfit {

bool isGzip(const unsigned char* bytes, std::size_t size);

enum class GunzipResult : unsigned char { Done, Corrupt, Truncated, TooBig };

// Unpacks every gzip member in `packed` into `out`, which holds `capacity` bytes and is
// never written past them; more than that is TooBig. `unpackedSize` is the count of bytes
// unpacked. Bytes after a member that begin no other are passed over, as gzip -dc passes
// them over, and counted in `ignoredSize`.
GunzipResult gunzip(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                    std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);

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
