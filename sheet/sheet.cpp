#include "sheet/sheet.h"

namespace cellfit {
namespace {

int sheetRows(const Sheet& sheet) {
    return static_cast<int>((sheet.font.glyphs + sheetColumns - 1) / sheetColumns);
}

int cellWidth(const Sheet& sheet) {
    return static_cast<int>(sheet.font.width) * pixelsPerBit;
}

int cellHeight(const Sheet& sheet) {
    return static_cast<int>(sheet.cellLines) * pixelsPerBit;
}

const unsigned char* scanLineOf(const GlyphCells& font, std::size_t glyph, std::size_t line) {
    return font.bytes + (glyph * font.height + line) * font.lineBytes;
}

bool isLit(const unsigned char* scanLine, std::size_t bit) {
    return (scanLine[bit / 8] & (0x80U >> (bit % 8))) != 0;
}

// Whether cell line `cellLine` is one of `font`'s lines (at `top`), and if so whether the
// pixel is lit.
struct Pixel {
    bool inFont;
    bool lit;
};

Pixel pixelOf(const GlyphCells& font, std::size_t top, std::size_t glyph, std::size_t cellLine,
              std::size_t bit) {
    if (cellLine < top || cellLine - top >= font.height) {
        return {false, false};
    }
    if (glyph >= font.glyphs) {
        return {true, false}; // the last row's cells past the last glyph
    }
    return {true, isLit(scanLineOf(font, glyph, cellLine - top), bit)};
}

Rgb colourOf(CellPixel pixel) {
    switch (pixel) {
    case CellPixel::Ink:
        return inkColour;
    case CellPixel::Lost:
        return lostColour;
    case CellPixel::Dropped:
        return droppedColour;
    case CellPixel::Added:
        return addedColour;
    case CellPixel::Paper:
        break;
    }
    return paperColour;
}

// The hex digits 0 to F, 3 pixels wide and 5 high: a row's bits, the leftmost the highest.
constexpr unsigned char hexDigits[16][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 7, 4, 7}, {7, 4, 7, 4, 4}};
constexpr int digitWidth = 3;
constexpr int digitHeight = 5;
constexpr int labelScale = 2;
constexpr int labelDigits = 4;

// Whether pixel (x, y) of a label, drawn with its first digit's top left at (left, top), is
// lit: `value` in `digits` hex digits, each 3 x 5 at the label scale with a gap of one.
bool labelPixel(unsigned value, int digits, int left, int top, int x, int y) {
    const int advance = (digitWidth + 1) * labelScale;
    if (x < left || y < top || x >= left + digits * advance ||
        y >= top + digitHeight * labelScale) {
        return false;
    }
    const int place = (x - left) / advance;
    const int column = (x - left) % advance / labelScale;
    if (column >= digitWidth) {
        return false;
    }
    const unsigned digit = (value >> (4U * static_cast<unsigned>(digits - 1 - place))) & 0xFU;
    const unsigned bits = hexDigits[digit][(y - top) / labelScale];
    return (bits >> static_cast<unsigned>(digitWidth - 1 - column) & 1U) != 0;
}

// A pixel of the margins: the column digit centred over each cell, the row's first glyph
// number right-aligned beside it, where the cells are big enough to hold them.
Rgb marginColour(const Sheet& sheet, int x, int y) {
    const int columnPitch = cellWidth(sheet) + 1;
    const int rowPitch = cellHeight(sheet) + 1;
    const int digitPixels = digitWidth * labelScale;
    if (y < labelTop) {
        const int inGrid = x - labelLeft;
        const int column = inGrid / columnPitch;
        const int left = labelLeft + column * columnPitch + 1 + (columnPitch - 1 - digitPixels) / 2;
        const bool lit = inGrid >= 0 && column < sheetColumns && columnPitch - 1 >= digitPixels &&
                         labelPixel(static_cast<unsigned>(column), 1, left, 4, x, y);
        return lit ? labelColour : paperColour;
    }
    const int row = (y - labelTop) / rowPitch;
    const int top = labelTop + row * rowPitch + 1 + (rowPitch - 1 - digitHeight * labelScale) / 2;
    const auto first = static_cast<unsigned>(row * sheetColumns);
    const int digits = static_cast<int>(rowLabelDigits(first));
    const int left = labelLeft - 4 - digits * (digitWidth + 1) * labelScale + labelScale;
    const bool lit = row < sheetRows(sheet) && rowPitch - 1 >= digitHeight * labelScale &&
                     labelPixel(first, digits, left, top, x, y);
    return lit ? labelColour : paperColour;
}

// The margins of picture row `pictureY`: all of it above the cells, the left margin beside
// them.
void drawMargin(const Sheet& sheet, int pictureY, Rgb* pictureRow) {
    const int width = pictureY < labelTop ? sheetWidth(sheet) : labelLeft;
    for (int x = 0; x < width; ++x) {
        pictureRow[x] = marginColour(sheet, x, pictureY);
    }
}

// Row `y` of the cells, below the top margin and right of the left one: the grid, and each
// cell's bits a square of pixels each, worked out once a bit.
void drawCells(const Sheet& sheet, int y, Rgb* row) {
    const int rowPitch = cellHeight(sheet) + 1;
    const int columnPitch = cellWidth(sheet) + 1;
    const int inRow = y % rowPitch;
    const int cellsWidth = sheetColumns * columnPitch + 1;
    if (inRow == 0) {
        for (int x = 0; x < cellsWidth; ++x) {
            row[x] = gridColour;
        }
        return;
    }
    const auto line = static_cast<std::size_t>((inRow - 1) / pixelsPerBit);
    const std::size_t firstGlyph = static_cast<std::size_t>(y / rowPitch) * sheetColumns;
    Rgb* at = row;
    for (std::size_t column = 0; column < sheetColumns; ++column) {
        *at++ = gridColour;
        const std::size_t glyph = firstGlyph + column;
        // a font alone, the common case: a glyph's scan line read once, its bits ink or paper
        const unsigned char* scanLine = sheet.old == nullptr && glyph < sheet.font.glyphs
                                            ? scanLineOf(sheet.font, glyph, line)
                                            : nullptr;
        for (std::size_t bit = 0; bit < sheet.font.width; ++bit) {
            const Rgb colour = scanLine != nullptr
                                   ? (isLit(scanLine, bit) ? inkColour : paperColour)
                                   : colourOf(cellPixel(sheet, glyph, line, bit));
            for (int i = 0; i < pixelsPerBit; ++i) {
                *at++ = colour;
            }
        }
    }
    *at = gridColour;
}

} // namespace

std::size_t rowLabelDigits(std::size_t firstGlyph) {
    std::size_t digits = 2;
    while (digits < labelDigits && (firstGlyph >> (4U * digits)) != 0) {
        ++digits;
    }
    return digits;
}

CellPixel cellPixel(const Sheet& sheet, std::size_t glyph, std::size_t cellLine, std::size_t bit) {
    const Pixel now = pixelOf(sheet.font, sheet.fontTop, glyph, cellLine, bit);
    const Pixel before = sheet.old == nullptr
                             ? Pixel{true, false}
                             : pixelOf(*sheet.old, sheet.oldTop, glyph, cellLine, bit);
    if (now.lit) {
        return CellPixel::Ink;
    }
    if (before.lit) {
        return CellPixel::Lost;
    }
    if (!now.inFont) {
        return CellPixel::Dropped;
    }
    return before.inFont ? CellPixel::Paper : CellPixel::Added;
}

Sheet plainSheet(const GlyphCells& font) {
    return Sheet{font, nullptr, 0, 0, font.height};
}

Sheet comparisonSheet(const GlyphCells& old, const GlyphCells& font, std::size_t topLines) {
    if (font.height < old.height) {
        return Sheet{font, &old, topLines, 0, old.height};
    }
    return Sheet{font, &old, 0, topLines, font.height};
}

// Each factor is checked against its bound before any product, so that no size computed
// from them can wrap, even with a 32-bit size_t.
bool drawable(const GlyphCells& font) {
    return font.glyphs <= maxSheetGlyphs && font.width <= maxSheetGlyphWidth &&
           font.height <= maxSheetGlyphHeight && font.lineBytes == (font.width + 7) / 8;
}

int sheetWidth(const Sheet& sheet) {
    return labelLeft + sheetColumns * (cellWidth(sheet) + 1) + 1;
}

int sheetHeight(const Sheet& sheet) {
    return labelTop + sheetRows(sheet) * (cellHeight(sheet) + 1) + 1;
}

void drawSheetRow(const Sheet& sheet, int pictureY, Rgb* pictureRow) {
    drawMargin(sheet, pictureY, pictureRow);
    if (pictureY >= labelTop) {
        drawCells(sheet, pictureY - labelTop, pictureRow + labelLeft);
    }
}

void drawNextSheetRow(const Sheet& sheet, int pictureY, Rgb* pictureRow) {
    const int inRow = (pictureY - labelTop) % (cellHeight(sheet) + 1);
    if (pictureY <= labelTop || inRow == 0 || (inRow - 1) % pixelsPerBit == 0) {
        drawSheetRow(sheet, pictureY, pictureRow);
        return;
    }
    drawMargin(sheet, pictureY, pictureRow); // the cells are those of the row before
}

CellLoss sheetLoss(const Sheet& sheet) {
    if (sheet.old == nullptr) {
        return CellLoss{0, 0};
    }
    return comparedLoss(*sheet.old, sheet.font, sheet.fontTop + sheet.oldTop);
}

} // namespace cellfit
