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
    const std::size_t line = cellLine - top;
    const unsigned char* scanLine = font.bytes + (glyph * font.height + line) * font.lineBytes;
    return {true, (scanLine[bit / 8] & (0x80U >> (bit % 8))) != 0};
}

Rgb colourOf(const Sheet& sheet, std::size_t glyph, std::size_t cellLine, std::size_t bit) {
    const Pixel now = pixelOf(sheet.font, sheet.fontTop, glyph, cellLine, bit);
    const Pixel before = sheet.old == nullptr
                             ? Pixel{true, false}
                             : pixelOf(*sheet.old, sheet.oldTop, glyph, cellLine, bit);
    if (now.lit) {
        return inkColour;
    }
    if (before.lit) {
        return lostColour;
    }
    if (!now.inFont) {
        return droppedColour;
    }
    return before.inFont ? paperColour : addedColour;
}

} // namespace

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
    return sheetColumns * (cellWidth(sheet) + 1) + 1;
}

int sheetHeight(const Sheet& sheet) {
    return sheetRows(sheet) * (cellHeight(sheet) + 1) + 1;
}

void drawSheetRow(const Sheet& sheet, int y, Rgb* row) {
    const int rowPitch = cellHeight(sheet) + 1;
    const int columnPitch = cellWidth(sheet) + 1;
    const int inRow = y % rowPitch;
    for (int x = 0; x < sheetWidth(sheet); ++x) {
        const int inColumn = x % columnPitch;
        if (inRow == 0 || inColumn == 0) {
            row[x] = gridColour;
            continue;
        }
        const std::size_t glyph = static_cast<std::size_t>(y / rowPitch) * sheetColumns +
                                  static_cast<std::size_t>(x / columnPitch);
        const auto line = static_cast<std::size_t>((inRow - 1) / pixelsPerBit);
        const auto bit = static_cast<std::size_t>((inColumn - 1) / pixelsPerBit);
        row[x] = colourOf(sheet, glyph, line, bit);
    }
}

CellLoss sheetLoss(const Sheet& sheet) {
    CellLoss loss{0, 0};
    if (sheet.old == nullptr) {
        return loss;
    }
    for (std::size_t glyph = 0; glyph < sheet.font.glyphs; ++glyph) {
        std::size_t lost = 0;
        for (std::size_t line = 0; line < sheet.cellLines; ++line) {
            for (std::size_t bit = 0; bit < sheet.font.width; ++bit) {
                const Pixel now = pixelOf(sheet.font, sheet.fontTop, glyph, line, bit);
                const Pixel before = pixelOf(*sheet.old, sheet.oldTop, glyph, line, bit);
                lost += before.lit && !now.lit ? 1 : 0;
            }
        }
        loss.pixels += lost;
        loss.glyphs += lost != 0 ? 1 : 0;
    }
    return loss;
}

} // namespace cellfit
