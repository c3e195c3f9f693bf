// Whether bytes are whole gzip data, found by unpacking it without keeping what it unpacks
// to: for cellfit, which links no zlib, to tell a gzipped font from a headerless one.
#pragma once

#include <cstddef>

namespace cellfit {

// True when `bytes` are one or more whole gzip members, to the last byte: each with a
// well-formed header of the deflate method, deflate data that unpacks, and a trailer whose
// CRC-32 and length are those of what it unpacked to.
bool isWholeGzip(const unsigned char* bytes, std::size_t size);

} // namespace cellfit
