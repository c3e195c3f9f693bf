// The picture of a font: its 256 glyphs in a 16 x 16 grid, drawn as RGB pixels.
#pragma once

#include "font/font_image.h"

#include <cstddef>

namespace cellfit {

constexpr int sheetColumns = 16;
constexpr int pixelsPerBit = 3;
constexpr int glyphWidth = 8; // bits of a scan line, most significant leftmost

struct Rgb {
    unsigned char red, green, blue;
};

constexpr Rgb inkColour{0, 0, 0};
constexpr Rgb paperColour{255, 255, 255};
constexpr Rgb gridColour{90, 140, 220};

static_assert(sizeof(Rgb) == 3, "rows are handed to libpng as packed RGB bytes");

// Each cell is framed by one grid line, shared with its neighbours.
constexpr int cellWidth = glyphWidth * pixelsPerBit;
constexpr int sheetWidth = sheetColumns * (cellWidth + 1) + 1;

int sheetHeight(int fontHeight);

// Fills `row` (sheetWidth pixels) with row `y` of the picture of `font`.
void drawSheetRow(const FontImage& font, int y, Rgb* row);

} // namespace cellfit
