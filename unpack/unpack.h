// Packed data in memory, as a font file may be: gzip, bzip2, xz or zstd, told by its first
// bytes and unpacked into a bounded buffer, or packed as the packer's own tool packs by
// default. gzip is done by the zlib the program links; the others by their own libraries,
// loaded only when data of their kind comes or is to be made, so that a plain or gzipped
// font costs no more to read or write. Each packing is one row of unpack.cpp's table: its
// name, its file name's ending, its magic, its unpacker and packer, and its library.
#pragma once

#include "unpack/results.h"

#include <cstddef>

namespace cellfit {

enum class Packing : unsigned char { None, Gzip, Bzip2, Xz, Zstd };

// How many packings there are, None among them: each is Packing(0) to Packing(count - 1).
constexpr std::size_t packingCount = 5;

// The packing the bytes begin as, by its magic (for zstd, a frame or a skippable frame, as
// pzstd begins with); None for anything else.
Packing packingOf(const unsigned char* bytes, std::size_t size);

// The packing a file's name asks for by its ending, .gz, .bz2, .xz or .zst, as setfont
// reads it; None for any other name.
Packing packingOfName(const char* name);

// That ending, "" for None.
const char* packingEnding(Packing packing);

// "gzip", "bzip2", "xz" or "zstd", as messages name the data and as its own tool is called.
const char* packingName(Packing packing);

// The soname of the library that unpacks and packs it, for a message that it cannot be
// loaded.
const char* libraryOf(Packing packing);

// Unpacks `packed` into `out`, which holds `capacity` bytes and is never written past them;
// more than that is TooBig. Every stream or frame is unpacked, one after another, as the
// packer's own tool unpacks them; bytes after the last that begin no other are passed over,
// as setfont passes them over, and counted in `ignoredSize`. `unpackedSize` is the count of
// bytes unpacked.
UnpackResult unpack(Packing packing, const unsigned char* packed, std::size_t packedSize,
                    unsigned char* out, std::size_t capacity, std::size_t& unpackedSize,
                    std::size_t& ignoredSize);

// Packs `plain` (`size` bytes) as the packer's own tool does by default, the same bytes on
// every run and every machine for the same library: gzip as gzip -9n (no name, no time
// stamp), bzip2 as bzip2 (blocks of 900 kB), xz as xz (preset 6, a CRC64), zstd as zstd
// does a file (level 3, with the content's size and a checksum). `out` holds `capacity`
// bytes and is never written past them; data that packs to more is TooBig, and so is
// gzip data given less room than gzipBound(size). `packedSize` is the count of bytes packed.
PackResult pack(Packing packing, const unsigned char* plain, std::size_t size, unsigned char* out,
                std::size_t capacity, std::size_t& packedSize);

} // namespace cellfit
