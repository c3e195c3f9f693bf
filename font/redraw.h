// Glyph cells drawn anew in a cell of another size: each stroke moved to its scaled place and
// drawn at the weight a font drawn at that size has, rather than every pixel made a block.
#pragma once

#include "font/font_image.h"

#include <cstddef>

namespace cellfit {

// How a glyph is drawn in the new cell.
enum class GlyphKind : unsigned char {
    Letter, // strokes at their new places and weight
    Lines,  // box drawing: strokes as a letter's, and a stroke that reaches the cell's edge
            // reaches the new one's, so that frames join
    Block,  // block elements: every pixel a block, so that the parts still fill the cell
    Shade,  // the shades: the pattern repeated over the new cell
};

// How thick a stroke becomes where the font cannot tell.
enum class StrokeWeight : unsigned char {
    Thin,   // as thin as drawn
    Scaled, // as much thicker as the cell is larger
    Drawn,  // as a font drawn at that size: a pixel for every 14 lines of the new cell
};

// Below this ratio of new to old size a growing axis is not scaled but padded, which is
// closer to how fonts are drawn a size apart; in tenths.
constexpr std::size_t leastScaleTenths = 13;

// How one axis of the cells changes: from `oldSize` to `newSize` pixels, with `offset`
// pixels added before the old ones where it is padded, and the width of the font's own
// strokes across that axis.
struct RedrawAxis {
    std::size_t oldSize;
    std::size_t newSize;
    long offset;
    std::size_t stroke;
};

// True when the axis is scaled: it grows by leastScaleTenths or more, or it shrinks; false
// when it is padded.
bool axisScales(std::size_t oldSize, std::size_t newSize);

// The width of most strokes of `cells` across their lines (across = true: the lit runs of
// each line, which vertical strokes cross), or down their columns (false): the most common
// length of a run of lit pixels no longer than a quarter of the cell. 1 for a blank font.
std::size_t typicalStroke(const GlyphCells& cells, bool across);

// The pixels a stroke of the font's width is drawn with in the new cell at the given
// weight. The font tells where its strokes are wider than one pixel: they grow with the
// cell; a 1-pixel stroke follows `weight`.
std::size_t penWidth(const RedrawAxis& axis, StrokeWeight weight, std::size_t cellHeight);

// The largest side of a cell drawn or redrawn, either way.
constexpr std::size_t maxRedrawSide = 128;

// Draws every glyph of `input` (at most 64 pixels wide and maxRedrawSide high, as the new
// cells) into `output` (input.glyphs cells of across.newSize pixels, in lines of
// (newSize + 7) / 8 bytes, by down.newSize lines), each as `kinds` says (one per glyph;
// nullptr: all letters). A glyph with a lit pixel is never blank, and 8-neighbours
// lit in the old glyph are joined in the new one. Cells of the same size are copied.
void redrawCells(const GlyphCells& input, const RedrawAxis& across, const RedrawAxis& down,
                 StrokeWeight weight, const GlyphKind* kinds, unsigned char* output);

} // namespace cellfit
