// Each packing's own code, in a file of its own (gzip.cpp, bzip2.cpp, xz.cpp, zstd.cpp):
// whether bytes begin as its data, its unpacker and its packer, and the library they go
// through. unpack.cpp's table names them, and unpack() and pack() call them through it.
// gzip's go through the zlib the program links; the others' through their libraries,
// loaded when data of their kind comes or is to be made, each file declaring the few
// entry points of its library it uses.
#pragma once

#include "elf/dlopen_note.h"
#include "gzip/gzip_header.h"
#include "unpack/results.h"

#include <cstddef>
#include <cstring>

namespace cellfit {

// Each packing's library: zlib, linked; the others opened on demand, as the program's note
// names them.
inline constexpr DlopenLibrary gzipLibrary{"gzip", "Read and write gzip-packed fonts", "required",
                                           zlibSoname};
inline constexpr DlopenLibrary bzip2Library{"bzip2", "Read and write bzip2-packed fonts",
                                            "recommended", "libbz2.so.1.0"};
inline constexpr DlopenLibrary xzLibrary{"xz", "Read and write xz-packed fonts", "recommended",
                                         "liblzma.so.5"};
inline constexpr DlopenLibrary zstdLibrary{"zstd", "Read and write zstd-packed fonts",
                                           "recommended", "libzstd.so.1"};

// Whether `bytes` begin with the `magicSize` bytes of `magic`.
inline bool beginsWith(const unsigned char* bytes, std::size_t size, const char* magic,
                       std::size_t magicSize) {
    return size >= magicSize && std::memcmp(bytes, magic, magicSize) == 0;
}

// Whether the bytes begin a stream or frame of the kind (gzip's, beginsGzipMember, is
// cellfit's too): what packingOf tells the packing by, and what may follow one, as another.
bool beginsBzip2Stream(const unsigned char* bytes, std::size_t size);
bool beginsXzStream(const unsigned char* bytes, std::size_t size);
bool beginsZstdFrame(const unsigned char* bytes, std::size_t size);

// As unpack() and pack() say, for each kind.
UnpackResult unpackGzip(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);
UnpackResult unpackBzip2(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                         std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);
UnpackResult unpackXz(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                      std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);
UnpackResult unpackZstd(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);

PackResult packGzip(const unsigned char* plain, std::size_t size, unsigned char* out,
                    std::size_t capacity, std::size_t& packedSize);
PackResult packBzip2(const unsigned char* plain, std::size_t size, unsigned char* out,
                     std::size_t capacity, std::size_t& packedSize);
PackResult packXz(const unsigned char* plain, std::size_t size, unsigned char* out,
                  std::size_t capacity, std::size_t& packedSize);
PackResult packZstd(const unsigned char* plain, std::size_t size, unsigned char* out,
                    std::size_t capacity, std::size_t& packedSize);

} // namespace cellfit
