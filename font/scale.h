// Glyph cells scaled by whole numbers: every pixel drawn as a block of pixels, so that a font
// made for one screen is as large on a denser one.
#pragma once

#include "font/font_image.h"

#include <cstddef>

namespace cellfit {

// The most a pixel is widened or heightened.
constexpr std::size_t maxScale = 8;

// Every pixel becomes `across` pixels wide and `down` lines high (each 1 to maxScale).
struct Scale {
    std::size_t across;
    std::size_t down;
};

// True when the scale changes nothing.
bool isIdentity(Scale scale);

// The shape of `input` scaled: as many glyphs, width * across wide, height * down high, in
// lines of the bytes that width needs. Its bytes are those of `input`, not yet scaled.
GlyphCells scaledShape(const GlyphCells& input, Scale scale);

// Writes `input` scaled into `output` (glyphs * height * down lines of scaledShape's
// lineBytes): pixel (x, y) of a glyph lights the block from (x * across, y * down) to the
// next, and the bits past the new width are 0.
void scaleCells(const GlyphCells& input, Scale scale, unsigned char* output);

} // namespace cellfit
