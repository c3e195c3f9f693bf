// Reading a font file that may be packed (gzip, bzip2, xz or zstd): read whole, its packing
// recognised by its content, and unpacked, up to a bound that stops a decompression bomb.
#pragma once

#include "unpack/unpack.h"
#include "x11/x_font.h"

#include <climits>
#include <cstddef>

namespace cellfit {

constexpr std::size_t maxFontFileBytes = std::size_t{4} << 20U; // packed or unpacked
constexpr std::size_t maxFontFileMiB = maxFontFileBytes >> 20U; // as messages state it
static_assert(maxFontFileMiB << 20U == maxFontFileBytes, "the bound is whole MiB");

// What reading a font file came to. Data that would not unpack is NotUnpacked, and the
// file carries what unpack() said of it.
enum class FontFileProblem : unsigned char { None, CannotRead, TooBig, NotUnpacked };

// Where a font file is read and unpacked: the caller's, so that each font it reads can
// have its own and stay as long as it is kept.
struct FontBuffer {
    unsigned char packed[maxFontFileBytes + 1]; // one byte more shows a file of more
    unsigned char unpacked[maxFontFileBytes];
    char foundPath[PATH_MAX];                // the file a font's name was found as
    XGlyph xGlyphs[maxXGlyphs];              // an X font's glyphs, by code
    unsigned char madePsf[maxFontFileBytes]; // the console font an X font becomes
};

struct FontFile {
    const unsigned char* bytes; // unpacked, in the buffer it was read into
    std::size_t size;
    Packing packing;          // what it was packed as, if it was
    std::size_t ignoredBytes; // after the packed data, passed over as setfont passes them
    UnpackResult unpacking;   // Done, but where the problem is NotUnpacked
};

// Reads `path` whole into `buffer`, standard input for "-", and unpacks it if it is packed. On
// CannotRead, errno tells why; on TooBig (more than maxFontFileBytes as read, packed or not),
// `file` holds the first bytes read.
FontFileProblem readFontFile(const char* path, FontBuffer& buffer, FontFile& file);

// The reason for a problem of `file` other than CannotRead, as a user is told it, into `text`.
void describeFontFileProblem(FontFileProblem problem, const FontFile& file, char* text,
                             std::size_t room);

} // namespace cellfit
