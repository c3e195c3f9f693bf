#include "gzip/gzip_data.h"

#include <zlib.h>

namespace cellfit {
namespace {

constexpr int memoryLevel = 8; // zlib's default

} // namespace

bool isGzip(const unsigned char* bytes, std::size_t size) {
    return size >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

std::size_t gzipBest(const unsigned char* plain, std::size_t size, unsigned char* packed) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipWindowBits, memoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return 0;
    }
    // Without a header of its own, zlib writes no name and a time stamp of 0.
    stream.next_in = const_cast<Bytef*>(plain);
    stream.avail_in = zlibCount(size);
    stream.next_out = packed;
    stream.avail_out = zlibCount(gzipBound(size));
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t packedSize = stream.total_out;
    deflateEnd(&stream);
    return status == Z_STREAM_END ? packedSize : 0;
}

} // namespace cellfit
