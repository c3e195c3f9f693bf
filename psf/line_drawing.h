// The line-drawing and block glyphs of a PSF font, which text interfaces build their frames
// and bars from: when the font grows, they are drawn for the new cell rather than padded
// blank, so that frames still join from one row of text to the next. Only glyphs that are
// plainly line drawing are: a letter is always padded blank.
#pragma once

#include "font/redraw.h"
#include "psf/psf_font.h"

#include <cstddef>

namespace cellfit {

// Where a font's line drawing is found.
enum class DrawingLayout : unsigned char {
    Table,    // by its Unicode table: glyphs that stand for box drawing and blocks alone
    CodePage, // no table, but the glyphs are laid out as the PC code page's line drawing
    None,     // no table, and no sign of the PC code page: every glyph is padded blank
};

// Which of the three the font is. Without a table, the PC code page is known by its
// glyphs: a vertical line through every line of the cell at 0xB3, a horizontal line across
// the whole width at 0xC4, and the two crossed at 0xC5.
DrawingLayout drawingLayoutOf(const PsfFont& font);

// Draws the added lines of the line-drawing glyphs of `font`, written at `newHeight` into
// `glyphs` (its new glyph table) with `topLines` lines added at the top, from the glyphs
// themselves. Gives how many glyphs that changed: those whose bytes now differ from the
// glyph padded blank. Nothing is done to a font that does not grow.
std::size_t extendLineDrawing(const PsfFont& font, DrawingLayout layout, std::size_t newHeight,
                              std::size_t topLines, unsigned char* glyphs);

// How many glyphs a growth of one line at each end would change, with `scratch` (`room`
// bytes) to grow them in, one glyph at a time; glyphs too large for it are not counted.
std::size_t countLineDrawing(const PsfFont& font, DrawingLayout layout, unsigned char* scratch,
                             std::size_t room);

// How each glyph of `font` is redrawn in another cell (`kinds`: one for each glyph): its
// line drawing as line drawing, its blocks as blocks and its shades as shades, where its
// layout tells them, and every other glyph as a letter.
void redrawKinds(const PsfFont& font, DrawingLayout layout, GlyphKind* kinds);

// The blocks of two parts of `font`, once redrawn by redrawCells into `glyphs` (its glyphs in
// cells of newWidth x newHeight), split where a growth splits them: at their eighths of the
// new cell, so that the halves of two glyphs make one whole.
void splitRedrawnBlocks(const PsfFont& font, DrawingLayout layout, std::size_t newWidth,
                        std::size_t newHeight, unsigned char* glyphs);

} // namespace cellfit
