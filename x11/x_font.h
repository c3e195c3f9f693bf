// X11's bitmap fonts, BDF and PCF, read from bytes in memory: the cell their glyphs are
// drawn in, each glyph's box in it, and the glyph of a code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cellfit {

enum class XForm : unsigned char { Bdf, Pcf };

// One encoded glyph: its code in the font's encoding, its box, and where its bits are.
struct XGlyph {
    std::uint32_t code;
    std::uint32_t bits; // offset in the font's bytes of its first row
    std::int32_t width; // the box, in pixels
    std::int32_t height;
    std::int32_t left; // from the origin to the box's left column
    std::int32_t top;  // from the baseline up to the box's top
};

// The most encoded glyphs a font may have: PCF's codes are two bytes.
constexpr std::size_t maxXGlyphs = 65536;

// The largest box a glyph may have, well past any cell a console takes, so that no row or
// column of one is counted in a number that could wrap.
constexpr std::int32_t maxXBox = 4096;

// An X font, laid over the bytes it was read from; its glyphs in a table its caller owns.
struct XFont {
    XForm form;
    const unsigned char* bytes;
    std::size_t size;
    std::size_t width;  // the cell: every glyph's advance
    std::size_t height; // the font's ascent and descent
    std::int32_t ascent;
    std::string_view registry; // CHARSET_REGISTRY and CHARSET_ENCODING, empty where missing
    std::string_view encoding;
    XGlyph* glyphs; // the encoded glyphs, by code, each code once
    std::size_t glyphCount;
    // How a PCF font's bitmap rows are laid out: padded to `rowPad` bytes, most significant
    // bit leftmost or not, and the bytes of each `unitBytes` unit reversed or not.
    std::size_t rowPad;
    std::size_t unitBytes;
    bool leftmostHigh;
    bool reverseUnits;
    std::size_t bitsStart; // the bitmap data, which a reversed unit may not leave
    std::size_t bitsEnd;
    // What a problem was found in, for its reason.
    std::size_t line;      // a BDF font's line, from 1
    const char* detail;    // what was wrong there
    std::size_t widths[2]; // two different widths of glyphs
};

enum class XProblem : unsigned char {
    None,
    NotX,
    Malformed,     // `detail` says what, at `line` in a BDF font
    TooManyGlyphs, // more than maxXGlyphs encoded
    NoGlyphs,
    MixedWidths, // `widths` holds two of them
    TooWide,
    TooNarrow,
    TooTall,
    TooShort,
};

// True when the bytes start as a BDF font does.
bool hasBdfMagic(const unsigned char* bytes, std::size_t size);

// True when the bytes start as a PCF font does.
bool hasPcfMagic(const unsigned char* bytes, std::size_t size);

// Reads the font in `bytes`; `font` points into them, its glyphs into `glyphs` (room for
// maxXGlyphs). Every offset and size is checked before it is used, and every glyph's
// bitmap is within the bytes, whole, so that drawing one needs no check.
XProblem readBdf(const unsigned char* bytes, std::size_t size, XGlyph* glyphs, XFont& font);
XProblem readPcf(const unsigned char* bytes, std::size_t size, XGlyph* glyphs, XFont& font);

// The reason for a problem of `font`, as a user is told it, into `text`.
void describeXProblem(XProblem problem, const XFont& font, char* text, std::size_t room);

// The glyph of `code`; null when the font has none.
const XGlyph* xGlyphOf(const XFont& font, std::uint32_t code);

// Draws `glyph` into a cell of font.height lines of `lineBytes` bytes, most significant
// bit leftmost, as X draws it: its box's rows from the ascent above the baseline, its
// columns from its left offset, and whatever falls outside the cell left out. The cell is
// cleared first.
void drawXGlyph(const XFont& font, const XGlyph& glyph, unsigned char* cell, std::size_t lineBytes);

} // namespace cellfit
