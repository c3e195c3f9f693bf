// The words both companions use for what a height change did to a font's glyphs.
#pragma once

#include "font/alignment.h"

#include <cstddef>

namespace cellfit {

// "412 lit pixels lost in 37 glyphs", or "no lit pixel lost", into `text` of `room` bytes.
void describeLoss(const CellLoss& loss, char* text, std::size_t room);

// ", 2 scan lines dropped at the bottom: 412 lit pixels lost in 37 glyphs" for `glyphs`
// cut to `newHeight` with `topLines` dropped at the top, which lost `loss`; empty for
// glyphs that do not shrink.
void describeCut(const GlyphCells& glyphs, std::size_t newHeight, std::size_t topLines,
                 const CellLoss& loss, char* text, std::size_t room);

} // namespace cellfit
