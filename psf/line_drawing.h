// The line-drawing and block glyphs of a PSF font, which text interfaces build their frames
// from: when the font grows, they are extended rather than padded blank, so that frames
// still join from one row of text to the next.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>

namespace cellfit {

enum class DrawingKind : unsigned char {
    None,  // a letter or any other glyph: padded blank
    Line,  // box drawing and blocks: each added line repeats the edge line on its side
    Shade, // the shades: the added lines continue their pattern
};

// What glyph `glyph` is, by the code points the Unicode table gives it (U+2500 to U+259F,
// the shades U+2591 to U+2593); in a font without a table, by its place in the PC code
// page (0xB0 to 0xDF, the shades 0xB0 to 0xB2). `entry` is the glyph's entry in the table.
DrawingKind drawingKindOf(const PsfFont& font, std::size_t glyph, const unsigned char* entry,
                          std::size_t entryBytes);

// Extends the line-drawing glyphs of `font` written at `newHeight` into `glyphs` (its new
// glyph table) with `topLines` blank lines added at the top; gives how many it extended.
// Nothing is done to a font that does not grow.
std::size_t extendLineDrawing(const PsfFont& font, std::size_t newHeight, std::size_t topLines,
                              unsigned char* glyphs);

} // namespace cellfit
