// The unpackers whose libraries are loaded when data of their kind comes, each in a file
// of its own that declares the few entry points of its library it uses; unpack() calls them.
#pragma once

#include "unpack/unpack.h"

namespace cellfit {

UnpackResult unpackBzip2(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                         std::size_t capacity, std::size_t& unpackedSize);
UnpackResult unpackXz(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                      std::size_t capacity, std::size_t& unpackedSize);
UnpackResult unpackZstd(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize);

} // namespace cellfit
