// Packed data in memory, as a font file may be: gzip, bzip2, xz or zstd, told by its first
// bytes and unpacked into a bounded buffer. gzip is unpacked by the zlib the program links;
// the others by their own libraries, loaded only when data of their kind comes, so that a
// plain or gzipped font costs no more to read.
#pragma once

#include <cstddef>

namespace cellfit {

enum class Packing : unsigned char { None, Gzip, Bzip2, Xz, Zstd };

// The packing the bytes begin as, by its magic; None for anything else.
Packing packingOf(const unsigned char* bytes, std::size_t size);

// "gzip", "bzip2", "xz" or "zstd", as messages name the data.
const char* packingName(Packing packing);

// The soname of the library that unpacks it, for a message that it cannot be loaded.
const char* libraryOf(Packing packing);

enum class UnpackResult : unsigned char { Done, Corrupt, Truncated, TooBig, NoLibrary };

// Unpacks the whole of `packed` (every stream or frame, one after another) into `out`,
// which holds `capacity` bytes and is never written past them; more than that is TooBig.
// `unpackedSize` is the count of bytes unpacked.
UnpackResult unpack(Packing packing, const unsigned char* packed, std::size_t packedSize,
                    unsigned char* out, std::size_t capacity, std::size_t& unpackedSize);

} // namespace cellfit
