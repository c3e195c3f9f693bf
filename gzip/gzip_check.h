// Whether bytes are gzip data: for cellfit, to tell a gzipped font from a headerless
// one. zlib is loaded only for bytes that begin as gzip data, so that a plain conversion
// loads nothing but the C library.
#pragma once

#include <cstddef>

namespace cellfit {

// True when `bytes` are gzip data as gzip -dc tells it: they begin with a well-formed gzip header
// (the magic, the deflate method, no reserved flag), and zlib (libz.so.1), where it can be loaded,
// finds no fault in the first member's data before the bytes end. So a whole member followed by
// zero bytes or by more members is gzip data, and so is a member cut short, with zlib or without
// it; bytes that only begin as a header, with data zlib refuses after it, are not, where zlib can
// tell.
bool isGzipData(const unsigned char* bytes, std::size_t size);

} // namespace cellfit
