// Reading a font file that may be gzipped: read whole, recognised by its content, and
// unpacked, up to a bound that stops a gzip bomb.
#pragma once

#include <climits>
#include <cstddef>

namespace cellfit {

constexpr std::size_t maxFontFileBytes = std::size_t{4} << 20U; // packed or unpacked

enum class FontFileProblem : unsigned char { None, CannotRead, TooBig, Corrupt, Truncated };

// Where a font file is read and unpacked: the caller's, so that each font it reads can
// have its own and stay as long as it is kept.
struct FontBuffer {
    unsigned char packed[maxFontFileBytes + 1]; // one byte more shows a file of more
    unsigned char unpacked[maxFontFileBytes];
    char foundPath[PATH_MAX]; // the file a font's name was found as
};

struct FontFile {
    const unsigned char* bytes; // unpacked, in the buffer it was read into
    std::size_t size;
    bool gzipped;
};

// Reads `path` whole into `buffer`, standard input for "-", and unpacks it if it is gzip
// data. On CannotRead, errno tells why; on TooBig, `file` holds the first bytes read,
// packed or not.
FontFileProblem readFontFile(const char* path, FontBuffer& buffer, FontFile& file);

// The reason for a problem other than CannotRead, as a user is told it.
const char* describe(FontFileProblem problem);

} // namespace cellfit
