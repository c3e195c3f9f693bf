#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace cellfit {
namespace {

// Glyph cells of random bits.
std::vector<unsigned char> randomCells(const GlyphCells& shape, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(shape.glyphs * shape.height * shape.lineBytes);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<unsigned char>(random()); });
    return bytes;
}

// Every row drawn from the row before it is the row drawn afresh.
void expectRowsAsDrawnAfresh(const Sheet& sheet) {
    std::vector<Rgb> next(static_cast<std::size_t>(sheetWidth(sheet)));
    std::vector<Rgb> fresh(next.size());
    for (int y = 0; y < sheetHeight(sheet); ++y) {
        if (y == 0) {
            drawSheetRow(sheet, y, next.data());
        } else {
            drawNextSheetRow(sheet, y, next.data());
        }
        drawSheetRow(sheet, y, fresh.data());
        ASSERT_EQ(std::memcmp(next.data(), fresh.data(), next.size() * sizeof(Rgb)), 0)
            << "row " << y << " of a sheet " << sheetWidth(sheet) << " wide";
    }
}

TEST(DrawNextSheetRow, DrawsWhatDrawSheetRowDraws) {
    for (const GlyphCells shape :
         {GlyphCells{nullptr, 256, 8, 1, 16}, GlyphCells{nullptr, 37, 9, 2, 5},
          GlyphCells{nullptr, 20, 64, 8, 3}}) {
        const std::vector<unsigned char> bytes = randomCells(shape, 7);
        GlyphCells font = shape;
        font.bytes = bytes.data();
        expectRowsAsDrawnAfresh(plainSheet(font));
        // compared with a font of two lines more, lined up at each of its offsets
        GlyphCells old = shape;
        old.height += 2;
        const std::vector<unsigned char> oldBytes = randomCells(old, 11);
        old.bytes = oldBytes.data();
        for (std::size_t top = 0; top <= 2; ++top) {
            expectRowsAsDrawnAfresh(comparisonSheet(old, font, top));
            expectRowsAsDrawnAfresh(comparisonSheet(font, old, top));
        }
    }
}

} // namespace
} // namespace cellfit
