// The picture of a font: its glyphs in a grid 16 cells wide, drawn as RGB pixels.
#pragma once

#include <cstddef>

namespace cellfit {

constexpr int sheetColumns = 16;
constexpr int pixelsPerBit = 3;

// The largest fonts drawn, which bound the picture's rows and their length.
constexpr std::size_t maxSheetGlyphs = 65536;
constexpr std::size_t maxSheetGlyphWidth = 64;
constexpr std::size_t maxSheetGlyphHeight = 256;

// The glyphs to draw: `glyphs` cells of `height` scan lines of `lineBytes` bytes, of
// which the first `width` bits are pixels, most significant bit leftmost.
struct SheetFont {
    const unsigned char* glyphTable;
    std::size_t glyphs;
    std::size_t width;
    std::size_t height;
    std::size_t lineBytes;
};

struct Rgb {
    unsigned char red, green, blue;
};

constexpr Rgb inkColour{0, 0, 0};
constexpr Rgb paperColour{255, 255, 255};
constexpr Rgb gridColour{90, 140, 220};

static_assert(sizeof(Rgb) == 3, "rows are handed to libpng as packed RGB bytes");

// Each cell is framed by one grid line, shared with its neighbours.
constexpr int maxSheetWidth = sheetColumns * (maxSheetGlyphWidth * pixelsPerBit + 1) + 1;

bool drawable(const SheetFont& font);
int sheetWidth(const SheetFont& font);
int sheetHeight(const SheetFont& font);

// Fills `row` (sheetWidth pixels) with row `y` of the picture of `font`.
void drawSheetRow(const SheetFont& font, int y, Rgb* row);

} // namespace cellfit
