// The unpackers and packers, each kind in a file of its own, which unpack() and pack()
// call, and each does as it says: gzip's unpacker through the zlib the program links; the
// others through their libraries, loaded when data of their kind comes or is to be made,
// each file declaring the few entry points of its library it uses.
#pragma once

#include "elf/dlopen_note.h"
#include "unpack/unpack.h"

namespace cellfit {

// The libraries opened for bzip2, xz and zstd data, as the program's note names them.
inline constexpr DlopenLibrary bzip2Library{"bzip2", "Read and write bzip2-packed fonts",
                                            "recommended", "libbz2.so.1.0"};
inline constexpr DlopenLibrary xzLibrary{"xz", "Read and write xz-packed fonts", "recommended",
                                         "liblzma.so.5"};
inline constexpr DlopenLibrary zstdLibrary{"zstd", "Read and write zstd-packed fonts",
                                           "recommended", "libzstd.so.1"};

// Whether the bytes begin a stream or frame of the kind: what may follow one, as another.
bool beginsBzip2Stream(const unsigned char* bytes, std::size_t size);
bool beginsXzStream(const unsigned char* bytes, std::size_t size);
bool beginsZstdFrame(const unsigned char* bytes, std::size_t size);

UnpackResult unpackGzip(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);
UnpackResult unpackBzip2(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                         std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);

PackResult packBzip2(const unsigned char* plain, std::size_t size, unsigned char* out,
                     std::size_t capacity, std::size_t& packedSize);
PackResult packXz(const unsigned char* plain, std::size_t size, unsigned char* out,
                  std::size_t capacity, std::size_t& packedSize);
PackResult packZstd(const unsigned char* plain, std::size_t size, unsigned char* out,
                    std::size_t capacity, std::size_t& packedSize);
UnpackResult unpackXz(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                      std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);
UnpackResult unpackZstd(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize);

} // namespace cellfit
