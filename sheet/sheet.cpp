#include "sheet/sheet.h"

namespace cellfit {
namespace {

constexpr int sheetRows = glyphCount / sheetColumns;

int cellHeight(int fontHeight) {
    return fontHeight * pixelsPerBit;
}

} // namespace

int sheetHeight(int fontHeight) {
    return sheetRows * (cellHeight(fontHeight) + 1) + 1;
}

void drawSheetRow(const FontImage& font, int y, Rgb* row) {
    const int height = font.height;
    const int rowPitch = cellHeight(height) + 1;
    const int inRow = y % rowPitch;
    for (int x = 0; x < sheetWidth; ++x) {
        const int inColumn = x % (cellWidth + 1);
        if (inRow == 0 || inColumn == 0) {
            row[x] = gridColour;
            continue;
        }
        const int glyph = y / rowPitch * sheetColumns + x / (cellWidth + 1);
        const int line = (inRow - 1) / pixelsPerBit;
        const int bit = (inColumn - 1) / pixelsPerBit;
        const unsigned char scanLine = font.bytes[glyph * height + line];
        row[x] = (scanLine & (0x80U >> bit)) != 0 ? inkColour : paperColour;
    }
}

} // namespace cellfit
