#include "sheet/sheet.h"

namespace cellfit {
namespace {

int sheetRows(const SheetFont& font) {
    return static_cast<int>((font.glyphs + sheetColumns - 1) / sheetColumns);
}

int cellWidth(const SheetFont& font) {
    return static_cast<int>(font.width) * pixelsPerBit;
}

int cellHeight(const SheetFont& font) {
    return static_cast<int>(font.height) * pixelsPerBit;
}

bool inked(const SheetFont& font, std::size_t glyph, std::size_t line, std::size_t bit) {
    if (glyph >= font.glyphs) {
        return false; // the last row's cells past the last glyph
    }
    const unsigned char* scanLine = font.glyphTable + (glyph * font.height + line) * font.lineBytes;
    return (scanLine[bit / 8] & (0x80U >> (bit % 8))) != 0;
}

} // namespace

// Each factor is checked against its bound before any product, so that no size computed
// from them can wrap, even with a 32-bit size_t.
bool drawable(const SheetFont& font) {
    return font.glyphs <= maxSheetGlyphs && font.width <= maxSheetGlyphWidth &&
           font.height <= maxSheetGlyphHeight && font.lineBytes == (font.width + 7) / 8;
}

int sheetWidth(const SheetFont& font) {
    return sheetColumns * (cellWidth(font) + 1) + 1;
}

int sheetHeight(const SheetFont& font) {
    return sheetRows(font) * (cellHeight(font) + 1) + 1;
}

void drawSheetRow(const SheetFont& font, int y, Rgb* row) {
    const int rowPitch = cellHeight(font) + 1;
    const int columnPitch = cellWidth(font) + 1;
    const int inRow = y % rowPitch;
    for (int x = 0; x < sheetWidth(font); ++x) {
        const int inColumn = x % columnPitch;
        if (inRow == 0 || inColumn == 0) {
            row[x] = gridColour;
            continue;
        }
        const std::size_t glyph = static_cast<std::size_t>(y / rowPitch) * sheetColumns +
                                  static_cast<std::size_t>(x / columnPitch);
        const auto line = static_cast<std::size_t>((inRow - 1) / pixelsPerBit);
        const auto bit = static_cast<std::size_t>((inColumn - 1) / pixelsPerBit);
        row[x] = inked(font, glyph, line, bit) ? inkColour : paperColour;
    }
}

} // namespace cellfit
