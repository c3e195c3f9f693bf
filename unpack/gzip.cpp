// gzip data through the zlib the program links: unpacked member after member, as gzip
// itself writes files joined, and packed as gzip -9n packs, without a name or a time stamp,
// so that the same bytes always pack the same.
#include "unpack/packers.h"

#include <climits>
#include <zlib.h>

namespace cellfit {
namespace {

constexpr int memoryLevel = 8; // zlib's default

// zlib counts in 32-bit numbers; the buffers here are far smaller than that.
constexpr unsigned zlibCount(std::size_t size) {
    return size > UINT_MAX ? UINT_MAX : static_cast<unsigned>(size);
}

// zlib reads a member's method and flags together, so a member cut short just after a method
// other than deflate would be told cut short; gzip refuses such a member as soon as it sees
// the method, and so does this.
bool methodIsNotDeflate(const unsigned char* member, std::size_t size) {
    return size >= 3 && member[2] != Z_DEFLATED;
}

} // namespace

UnpackResult unpackGzip(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize) {
    ignoredSize = 0;
    if (methodIsNotDeflate(packed, packedSize)) {
        return UnpackResult::Corrupt;
    }
    z_stream stream{};
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK) {
        return UnpackResult::Corrupt;
    }
    stream.next_in = const_cast<Bytef*>(packed); // zlib's interface is older than const
    stream.avail_in = zlibCount(packedSize);
    stream.next_out = out;
    stream.avail_out = zlibCount(capacity);
    // Once the room is full, output goes here: a data that fills the room exactly is told
    // apart from one that goes on, without a byte written past `capacity`.
    unsigned char spare = 0;
    UnpackResult result = UnpackResult::Done;
    for (;;) {
        if (stream.avail_out == 0) {
            stream.next_out = &spare;
            stream.avail_out = 1;
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (stream.avail_out == 0 && stream.next_out == &spare + 1) {
            result = UnpackResult::TooBig;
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
            if (!beginsGzipMember(stream.next_in, stream.avail_in)) {
                ignoredSize = stream.avail_in;
                break;
            }
            if (methodIsNotDeflate(stream.next_in, stream.avail_in) ||
                inflateReset(&stream) != Z_OK) {
                result = UnpackResult::Corrupt;
                break;
            }
            continue;
        }
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0)) {
            result = UnpackResult::Truncated;
            break;
        }
        if (status != Z_OK) {
            result = UnpackResult::Corrupt;
            break;
        }
    }
    inflateEnd(&stream);
    return result;
}

// The best compression, no name, no time stamp; given at least gzipBound(size) bytes of room.
PackResult packGzip(const unsigned char* plain, std::size_t size, unsigned char* out,
                    std::size_t capacity, std::size_t& packedSize) {
    if (capacity < gzipBound(size)) {
        return PackResult::TooBig;
    }
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipWindowBits, memoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return PackResult::Failed;
    }
    // Without a header of its own, zlib writes no name and a time stamp of 0.
    stream.next_in = const_cast<Bytef*>(plain);
    stream.avail_in = zlibCount(size);
    stream.next_out = out;
    stream.avail_out = zlibCount(gzipBound(size));
    const int status = deflate(&stream, Z_FINISH);
    packedSize = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        packedSize = 0;
        return PackResult::Failed;
    }
    return PackResult::Done;
}

} // namespace cellfit
