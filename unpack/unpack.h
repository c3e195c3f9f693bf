// Packed data in memory, as a font file may be: gzip, bzip2, xz or zstd, told by its first
// bytes and unpacked into a bounded buffer. gzip is unpacked by the zlib the program links;
// the others by their own libraries, loaded only when data of their kind comes, so that a
// plain or gzipped font costs no more to read.
#pragma once

#include <cstddef>

namespace cellfit {

enum class Packing : unsigned char { None, Gzip, Bzip2, Xz, Zstd };

// The packing the bytes begin as, by its magic (for zstd, a frame or a skippable frame, as
// pzstd begins with); None for anything else.
Packing packingOf(const unsigned char* bytes, std::size_t size);

// "gzip", "bzip2", "xz" or "zstd", as messages name the data.
const char* packingName(Packing packing);

// The soname of the library that unpacks it, for a message that it cannot be loaded.
const char* libraryOf(Packing packing);

// OverLimit: the data needs more memory to unpack than this program gives it (xz's
// dictionary), which is no fault of the data.
enum class UnpackResult : unsigned char { Done, Corrupt, Truncated, TooBig, OverLimit, NoLibrary };

// xz data is given at most this much memory to be unpacked with.
constexpr unsigned xzMemoryLimitMiB = 80;

// Unpacks `packed` into `out`, which holds `capacity` bytes and is never written past them;
// more than that is TooBig. Every stream or frame is unpacked, one after another, as the
// packer's own tool unpacks them; bytes after the last that begin no other are passed over,
// as setfont passes them over, and counted in `ignoredSize`. `unpackedSize` is the count of
// bytes unpacked.
UnpackResult unpack(Packing packing, const unsigned char* packed, std::size_t packedSize,
                    unsigned char* out, std::size_t capacity, std::size_t& unpackedSize,
                    std::size_t& ignoredSize);

} // namespace cellfit
