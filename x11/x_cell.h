// What the BDF and PCF readers share: a font's start, the cell its glyphs are drawn in, and
// its table of glyphs put in order of their codes.
#pragma once

#include "x11/x_font.h"

#include <cstdint>

namespace cellfit {

// A font of `form` laid over `bytes`, its glyphs to go into `glyphs`, nothing read yet.
inline XFont startXFont(XForm form, const unsigned char* bytes, std::size_t size, XGlyph* glyphs) {
    XFont font{};
    font.form = form;
    font.bytes = bytes;
    font.size = size;
    font.glyphs = glyphs;
    return font;
}

// The cell of glyphs `advance` pixels wide, with the font's ascent and descent, into
// `font`; a problem where it is no console font's.
XProblem takeCell(XFont& font, std::int64_t advance, std::int64_t ascent, std::int64_t descent);

// The font's `count` glyphs in order of their codes, each code once: the first of the
// font's glyphs of a code stands for it, as the first one read.
void orderGlyphs(XFont& font, std::size_t count);

// Whether `advance` is the one width of the font's glyphs so far: the first glyph's, kept
// in `widths[0]`, or, where another is not, both kept for the reason.
bool sameWidth(XFont& font, std::size_t count, std::int64_t advance);

} // namespace cellfit
