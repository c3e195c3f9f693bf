// Where a height change cuts or pads glyph cells, and the lit pixels a cut turns off: the
// choices cellfit-psf and cellfit-sheet offer, apart from the change itself.
#pragma once

#include "font/font_image.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// Where a height change cuts or pads the glyphs; the same lines for every glyph, so that
// they stay aligned with each other.
enum class Alignment : unsigned char {
    Top,       // keep the top lines: cut or pad at the bottom
    Bottom,    // keep the bottom lines: cut or pad at the top
    Center,    // half the change at the top (rounded down), the rest at the bottom
    LeastLoss, // the cut that turns off the fewest lit pixels; pads as Center does
};

// The alignment a user names: "top", "bottom", "center" or "least-loss". False for any
// other name.
bool alignmentNamed(const char* name, Alignment& alignment);

// The lines dropped or added at the top when `cells` change to `newHeight`. LeastLoss
// counts each line's lit pixels over all glyphs into `litPerLine` (room for cells.height),
// and chooses among the cuts of equal loss the one nearest Center's, then the one that
// drops fewer lines at the top.
std::size_t cellLinesAtTop(Alignment alignment, const GlyphCells& cells, std::size_t newHeight,
                           std::uint32_t* litPerLine);

// What a cut turns off: lit pixels in the dropped lines, and the glyphs that had any.
struct CellLoss {
    std::size_t pixels;
    std::size_t glyphs;
};
CellLoss measureLoss(const GlyphCells& cells, std::size_t newHeight, std::size_t topLines);

// What `font` lost of `old`, which has as many glyphs of the same width, as a height change
// with `topLines` lines dropped or added at the top lines them up: the lit pixels of `old`
// that `font` lacks where the change puts them, and the glyphs that lost any. For a font
// that is the plain cut, it is what measureLoss gives.
CellLoss comparedLoss(const GlyphCells& old, const GlyphCells& font, std::size_t topLines);

// The pixels in which `font` differs from `old` (as many glyphs of the same width), lined up
// as a height change with `topLines` lines dropped or added at the top would line them up:
// lit in one and not in the other where both have the line, and lit in a line only one has.
std::size_t differingPixels(const GlyphCells& old, const GlyphCells& font, std::size_t topLines);

// The lines dropped or added at the top that line `font` up with `old` best: where the
// fewest pixels differ. Of offsets that differ as little, Top's comes first, then Center's,
// then Bottom's, then the one nearest Center's.
std::size_t bestMatchTop(const GlyphCells& old, const GlyphCells& font);

} // namespace cellfit
