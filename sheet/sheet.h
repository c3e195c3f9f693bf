// The picture of a font: its glyphs in a grid 16 cells wide, drawn as RGB pixels, with the
// glyph numbers in hex along the top and the left.
#pragma once

#include "font/alignment.h"
#include "font/font_image.h"

#include <cstddef>

namespace cellfit {

constexpr int sheetColumns = 16;
constexpr int pixelsPerBit = 3;

// The largest fonts drawn, which bound the picture's rows and their length.
constexpr std::size_t maxSheetGlyphs = 65536;
constexpr std::size_t maxSheetGlyphWidth = 64;
constexpr std::size_t maxSheetGlyphHeight = 256;

// The picture to draw: a font alone, or a font compared with the old font it was made
// from. Each cell is `cellLines` scan lines high; line 0 of `font` is at cell line
// `fontTop`, line 0 of `old` at `oldTop`.
struct Sheet {
    GlyphCells font;
    const GlyphCells* old; // null when the picture compares nothing
    std::size_t fontTop;
    std::size_t oldTop;
    std::size_t cellLines;
};

// The hex digits of a row's label, the number of its first glyph: two at the least, four at
// the most (a sheet holds 65536 glyphs at the most). The one rule of row labels, for the
// picture and the text alike.
std::size_t rowLabelDigits(std::size_t firstGlyph);

// The picture of `font` alone.
Sheet plainSheet(const GlyphCells& font);

// The picture of `font` over `old`, which has as many glyphs of the same width, aligned as
// a height change with `topLines` lines dropped or added at the top made them: the cell is
// as high as the higher of the two, so two drawable fonts make a drawable picture.
Sheet comparisonSheet(const GlyphCells& old, const GlyphCells& font, std::size_t topLines);

struct Rgb {
    unsigned char red, green, blue;
};

constexpr Rgb inkColour{0, 0, 0};
constexpr Rgb paperColour{255, 255, 255};
constexpr Rgb gridColour{90, 140, 220};
constexpr Rgb labelColour{60, 60, 60};
// A comparison's own: a pixel lit in the old font and not in the new, a line of the old
// font that the new one dropped, and a blank line the new font added.
constexpr Rgb lostColour{220, 30, 30};
constexpr Rgb droppedColour{250, 222, 222};
constexpr Rgb addedColour{222, 234, 250};

static_assert(sizeof(Rgb) == 3, "rows are handed to libpng as packed RGB bytes");

// The margins that hold the labels: the column's hex digit above each cell, and the number
// of the first glyph of each row, up to four hex digits, left of it.
constexpr int labelTop = 16;
constexpr int labelLeft = 36;

// Each cell is framed by one grid line, shared with its neighbours.
constexpr int maxSheetWidth =
    labelLeft + sheetColumns * (maxSheetGlyphWidth * pixelsPerBit + 1) + 1;

// True when the font is within the largest drawn.
bool drawable(const GlyphCells& font);
int sheetWidth(const Sheet& sheet);
int sheetHeight(const Sheet& sheet);

// Fills `row` (sheetWidth pixels) with row `y` of the picture.
void drawSheetRow(const Sheet& sheet, int y, Rgb* row);

// The same, for a `row` that holds row y - 1 already: the cells of the rows that draw the
// same scan line, one for each of a bit's pixels, are drawn once, and only the margin again.
void drawNextSheetRow(const Sheet& sheet, int y, Rgb* row);

// The old font's lit pixels that the new one does not have, and the glyphs they are in:
// the pixels drawn in lostColour.
CellLoss sheetLoss(const Sheet& sheet);

// What a pixel of a cell shows: ink of the font, a pixel the old font had and this one
// lacks, a line the font dropped or added, or paper.
enum class CellPixel : unsigned char { Paper, Ink, Lost, Dropped, Added };

// Pixel `bit` of cell line `cellLine` of glyph `glyph`'s cell, glyphs past the last blank.
CellPixel cellPixel(const Sheet& sheet, std::size_t glyph, std::size_t cellLine, std::size_t bit);

} // namespace cellfit
