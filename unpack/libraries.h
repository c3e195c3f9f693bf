// The unpackers and packers, each kind in a file of its own, which unpack() and pack()
// call, and each does as it says: gzip's unpacker through the zlib the program links; the
// others through their libraries, loaded when data of their kind comes or is to be made,
// each file declaring the few entry points of its library it uses.
#pragma once

#include "unpack/unpack.h"

namespace cellfit {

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
