// A PSF font written again in cells of another size, its glyphs left for the caller to
// draw (scaled, or redrawn), all the rest kept.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>

namespace cellfit {

// The version `font` is written as in cells `newWidth` wide: PSF1 stays PSF1 while it keeps
// its width; anything else is PSF2.
PsfVersion resizedVersion(const PsfFont& font, std::size_t newWidth);

// The size of `font` in cells of newWidth x newHeight.
std::size_t resizedPsfBytes(const PsfFont& font, std::size_t newWidth, std::size_t newHeight);

// Writes `font` in cells of newWidth x newHeight into `output` (resizedPsfBytes long), all
// but the glyphs, and gives where they go, for the caller to draw them there. A font that
// stays in its version keeps its header but for the sizes, and its Unicode table and all
// after it byte for byte; a PSF1 font written as PSF2 gets a plain PSF2 header and its table
// in UTF-8, entry for entry, each code point and sequence as it was, then whatever followed
// the table.
unsigned char* writeResizedPsf(const PsfFont& font, std::size_t newWidth, std::size_t newHeight,
                               unsigned char* output);

} // namespace cellfit
