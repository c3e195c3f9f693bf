// Reading a font file that may be gzipped: read whole, recognised by its content, and
// unpacked, up to a bound that stops a gzip bomb.
#pragma once

#include <cstddef>

namespace cellfit {

constexpr std::size_t maxFontFileBytes = std::size_t{4} << 20U; // packed or unpacked

enum class FontFileProblem : unsigned char { None, CannotRead, TooBig, Corrupt, Truncated };

struct FontFile {
    const unsigned char* bytes; // unpacked; valid until the next readFontFile
    std::size_t size;
    bool gzipped;
};

// Reads `path` whole, standard input for "-", and unpacks it if it is gzip data. On
// CannotRead, errno tells why; on TooBig, `file` holds the first bytes read, packed or not.
FontFileProblem readFontFile(const char* path, FontFile& file);

// The reason for a problem other than CannotRead, as a user is told it.
const char* describe(FontFileProblem problem);

} // namespace cellfit
