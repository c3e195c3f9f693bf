// --redraw of the companions: every glyph of a font drawn anew in a cell of another size.
#pragma once

#include "companion/load_font.h"
#include "font/alignment.h"
#include "font/redraw.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// The cell a font is redrawn in: 4x4 to maxPsfWidth x maxPsfHeight.
struct RedrawCell {
    std::size_t width;
    std::size_t height;
};

// The cell `text` names: WIDTHxHEIGHT, or a height alone, which keeps the width of the font
// (0 where it is not yet known). A cell past 64x128 or below 4x4 ends the run with the reason.
RedrawCell readRedrawCell(const char* text, std::size_t fontWidth);

// The stroke weight an option's argument names: thin, scaled or drawn; anything else is a
// usage error.
StrokeWeight readStrokeWeight(const char* name);

// How a redraw is to be done: its cell, the weight of strokes the font cannot tell, the
// alignment of a height padded or cut rather than scaled, and whether line drawing, blocks and
// shades are drawn as such (else as letters).
struct RedrawRequest {
    RedrawCell cell;
    StrokeWeight weight;
    Alignment alignment;
    bool lineDrawing;
};

// `font` redrawn into `buffer` (maxFontFileBytes), where it stays: as writeResizedPsf writes
// it, its glyphs as redrawCells draws them, read back (a headerless font as the PSF1 font it
// is taken as). `litPerLine` (room for the font's height) is where least-loss counts.
// A redraw to the font's own cell gives `font` itself. A font that would be bigger than
// 4 MiB ends the run.
LoadedFont redrawFont(const LoadedFont& font, const RedrawRequest& request,
                      std::uint32_t* litPerLine, unsigned char* buffer);

} // namespace cellfit
