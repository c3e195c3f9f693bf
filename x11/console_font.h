// An X font made a console font: which of its glyphs, in which order, with which Unicode
// table, written as a PSF2 font.
#pragma once

#include "psf/psf_font.h"
#include "x11/x_font.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// A one-byte encoding X fonts name: the code point of each byte, 0 for a control
// character or a byte that is none.
struct OneByteEncoding {
    const char* registry;
    const char* encoding;
    std::uint16_t codes[256];
};

// The encodings known, as the messages and the manual pages name them.
extern const char knownOneByteEncodings[];

// The font's encoding, when it is one of those known (its names' case aside); else null.
const OneByteEncoding* oneByteEncodingOf(const XFont& font);

// True when the font's codes are Unicode's: CHARSET_REGISTRY ISO10646.
bool isUnicodeFont(const XFont& font);

enum class XChoiceProblem : unsigned char {
    None,
    NeedsLike,        // codes past 255: which 512 at most is for --like to say
    UnknownEncoding,  // codes of no encoding known, which --like cannot find
    LikeWithoutTable, // the font to be like has no Unicode table to find glyphs by
    TooBig,           // more than the room given
};

struct XConsoleFont {
    std::size_t bytes;  // of the PSF2 font written
    std::size_t glyphs; // in it
    std::size_t blank;  // of them, those the X font lacks, drawn blank
};

// The console font `font` becomes, as a PSF2 font into `output` (`room` bytes). Like
// `like`, where it is not null: its glyph count and Unicode table, glyph i the X font's
// glyph of the first code point of entry i that it has. Else, for a font whose codes are
// all below 256, in its own order: 256 glyphs, glyph c its glyph of code c, with a Unicode
// table of what its encoding makes of each byte it has a glyph for, where the encoding is
// Unicode or one known, and with none where it is not.
XChoiceProblem makeConsoleFont(const XFont& font, const PsfFont* like, unsigned char* output,
                               std::size_t room, XConsoleFont& made);

} // namespace cellfit
