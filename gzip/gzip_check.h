// Whether bytes are whole gzip data: for cellfit, to tell a gzipped font from a headerless
// one. zlib is loaded only for bytes that begin as gzip data, so that a plain conversion
// loads nothing but the C library.
#pragma once

#include <cstddef>

namespace cellfit {

// True when `bytes` are one or more whole gzip members, to the last byte, as zlib unpacks
// them: each with a header of the deflate method, deflate data that unpacks, and a trailer
// whose CRC-32 and length are those of what it unpacked to. Where zlib (libz.so.1) cannot
// be loaded, true for bytes that begin with a well-formed gzip header, which is all that
// can be told then.
bool isWholeGzip(const unsigned char* bytes, std::size_t size);

} // namespace cellfit
