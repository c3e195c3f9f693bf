#include "gzip/gzip_data.h"

#include <climits>
#include <zlib.h>

namespace cellfit {
namespace {

constexpr int gzipWindow = 15 + 16; // zlib's way to ask for a gzip header and trailer
constexpr int memoryLevel = 8;      // zlib's default

// zlib counts in 32-bit numbers; the buffers here are far smaller than that.
uInt count32(std::size_t size) {
    return size > UINT_MAX ? UINT_MAX : static_cast<uInt>(size);
}

} // namespace

bool isGzip(const unsigned char* bytes, std::size_t size) {
    return size >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

GunzipResult gunzip(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                    std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize) {
    ignoredSize = 0;
    z_stream stream{};
    if (inflateInit2(&stream, gzipWindow) != Z_OK) {
        return GunzipResult::Corrupt;
    }
    stream.next_in = const_cast<Bytef*>(packed); // zlib's interface is older than const
    stream.avail_in = count32(packedSize);
    stream.next_out = out;
    stream.avail_out = count32(capacity);
    // Once the room is full, output goes here: a data that fills the room exactly is told
    // apart from one that goes on, without a byte written past `capacity`.
    unsigned char spare = 0;
    GunzipResult result = GunzipResult::Done;
    for (;;) {
        if (stream.avail_out == 0) {
            stream.next_out = &spare;
            stream.avail_out = 1;
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (stream.avail_out == 0 && stream.next_out == &spare + 1) {
            result = GunzipResult::TooBig;
            break;
        }
        // Counted from the buffer: each member's inflateReset starts total_out again.
        unpackedSize =
            stream.next_out == &spare ? capacity : static_cast<std::size_t>(stream.next_out - out);
        if (status == Z_STREAM_END) {
            // Another member may follow, as gzip itself writes when files are joined.
            if (stream.avail_in == 0) {
                break;
            }
            if (!isGzip(stream.next_in, stream.avail_in)) {
                ignoredSize = stream.avail_in;
                break;
            }
            if (inflateReset(&stream) != Z_OK) {
                result = GunzipResult::Corrupt;
                break;
            }
            continue;
        }
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0)) {
            result = GunzipResult::Truncated;
            break;
        }
        if (status != Z_OK) {
            result = GunzipResult::Corrupt;
            break;
        }
    }
    inflateEnd(&stream);
    return result;
}

std::size_t gzipBest(const unsigned char* plain, std::size_t size, unsigned char* packed) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipWindow, memoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return 0;
    }
    // Without a header of its own, zlib writes no name and a time stamp of 0.
    stream.next_in = const_cast<Bytef*>(plain);
    stream.avail_in = count32(size);
    stream.next_out = packed;
    stream.avail_out = count32(gzipBound(size));
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t packedSize = stream.total_out;
    deflateEnd(&stream);
    return status == Z_STREAM_END ? packedSize : 0;
}

} // namespace cellfit
