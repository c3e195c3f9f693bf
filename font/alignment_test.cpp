#include "font/alignment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace cellfit {
namespace {

constexpr std::size_t oldHeight = 6;
constexpr std::size_t lineBytes = 2;
constexpr std::size_t glyphBytes = oldHeight * lineBytes;

// One glyph, 16 pixels wide and six lines high, whose line r has lit[r] pixels lit.
struct OneGlyph {
    std::array<unsigned char, glyphBytes> bytes{};

    explicit OneGlyph(const std::array<unsigned, oldHeight>& lit) {
        for (std::size_t r = 0; r < oldHeight; ++r) {
            const unsigned bits = (1U << lit[r]) - 1;
            bytes.at(r * lineBytes) = static_cast<unsigned char>(bits);
            bytes.at(r * lineBytes + 1) = static_cast<unsigned char>(bits >> 8U);
        }
    }
    GlyphCells cells() const {
        return GlyphCells{bytes.data(), 1, lineBytes * 8, lineBytes, oldHeight};
    }
};

// Where each alignment puts a change to `newHeight` of a glyph lit `lit` line by line.
struct Case {
    std::array<unsigned, oldHeight> lit;
    std::size_t newHeight;
    Alignment alignment;
    std::size_t top;
};

TEST(CellLinesAtTop, EachAlignmentCutsOrPadsWhereItSays) {
    const std::array<unsigned, oldHeight> even{1, 1, 1, 1, 1, 1};
    const std::array<unsigned, oldHeight> heavyTop{9, 0, 1, 1, 0, 0};
    const std::array<unsigned, oldHeight> heavyEnds{3, 1, 1, 1, 1, 3};
    const Case cases[] = {
        {even, 3, Alignment::Top, 0},
        {even, 3, Alignment::Bottom, 3},
        {even, 3, Alignment::Center, 1},         // 3 dropped: 1 at the top, 2 at the bottom
        {even, 3, Alignment::LeastLoss, 1},      // every cut loses 3: Center's wins
        {heavyTop, 4, Alignment::LeastLoss, 0},  // the two blank bottom lines
        {heavyTop, 2, Alignment::LeastLoss, 0},  // keeps line 0, whatever else is lost
        {heavyEnds, 4, Alignment::LeastLoss, 0}, // 0 and 2 lose 4, 1 loses 6: fewer at the top
        {heavyEnds, 6, Alignment::LeastLoss, 0},
        {even, 9, Alignment::Top, 0},
        {even, 9, Alignment::Bottom, 3},
        {even, 9, Alignment::Center, 1},
        {even, 9, Alignment::LeastLoss, 1}, // padded as Center is
    };
    for (const Case& c : cases) {
        const OneGlyph glyph(c.lit);
        std::array<std::uint32_t, oldHeight> litPerLine{};
        EXPECT_EQ(cellLinesAtTop(c.alignment, glyph.cells(), c.newHeight, litPerLine.data()), c.top)
            << "to " << c.newHeight << ", alignment " << static_cast<int>(c.alignment);
    }
}

TEST(MeasureLoss, CountsLitPixelsOfTheDroppedLinesAndTheirGlyphs) {
    // one byte a line, four lines: glyph 0 has 3 bits in line 0, glyph 1 none outside lines
    // 1 and 2, glyph 2 one bit in line 3
    const unsigned char input[] = {0x07, 0xFF, 0xFF, 0x00, 0x00, 0x81,
                                   0x18, 0x00, 0x00, 0x00, 0x00, 0x40};
    const GlyphCells cells{input, 3, 8, 1, 4};
    const CellLoss both = measureLoss(cells, 2, 1);
    EXPECT_EQ(both.pixels, 4U);
    EXPECT_EQ(both.glyphs, 2U);
    const CellLoss none = measureLoss(cells, 5, 0);
    EXPECT_EQ(none.pixels, 0U);
    EXPECT_EQ(none.glyphs, 0U);
}

TEST(ComparedLoss, IsTheCutsLossForACutAndCountsWhatAChangedFontLacks) {
    const unsigned char input[] = {0x07, 0xFF, 0xFF, 0x00, 0x00, 0x81,
                                   0x18, 0x00, 0x00, 0x00, 0x00, 0x40};
    const GlyphCells old{input, 3, 8, 1, 4};
    unsigned char cut[6];
    changeCellHeight(old, 2, 1, cut);
    const GlyphCells shrunk{cut, 3, 8, 1, 2};
    const CellLoss both = comparedLoss(old, shrunk, 1);
    EXPECT_EQ(both.pixels, measureLoss(old, 2, 1).pixels);
    EXPECT_EQ(both.glyphs, measureLoss(old, 2, 1).glyphs);
    // grown by two lines at the top, glyph 1's 0x81 turned 0x80: one pixel lacking
    unsigned char grown[18];
    changeCellHeight(old, 6, 2, grown);
    grown[6 + 2 + 1] = 0x80;
    const CellLoss one = comparedLoss(old, GlyphCells{grown, 3, 8, 1, 6}, 2);
    EXPECT_EQ(one.pixels, 1U);
    EXPECT_EQ(one.glyphs, 1U);
    // the padding past the width is no pixel
    const unsigned char padded[] = {0x03};
    const unsigned char blank[] = {0x00};
    EXPECT_EQ(comparedLoss(GlyphCells{padded, 1, 6, 1, 1}, GlyphCells{blank, 1, 6, 1, 1}, 0).pixels,
              0U);
}

TEST(BestMatchTop, FindsTheOffsetThatMadeTheFontAndPrefersTheNamedOnes) {
    // one glyph of 6 lines, each line its own pattern
    const unsigned char input[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
    const GlyphCells old{input, 1, 8, 1, 6};
    for (std::size_t top = 0; top <= 2; ++top) {
        unsigned char cut[4];
        changeCellHeight(old, 4, top, cut);
        const GlyphCells font{cut, 1, 8, 1, 4};
        EXPECT_EQ(bestMatchTop(old, font), top);
        EXPECT_EQ(differingPixels(old, font, top), 2U); // the two lines dropped
        unsigned char grown[9];
        changeCellHeight(old, 9, top, grown);
        const GlyphCells tall{grown, 1, 8, 1, 9};
        EXPECT_EQ(bestMatchTop(old, tall), top);
        EXPECT_EQ(differingPixels(old, tall, top), 0U);
    }
    // all blank: every offset differs as little; Top's is taken
    const unsigned char blank[6] = {};
    const unsigned char none[4] = {};
    EXPECT_EQ(bestMatchTop(GlyphCells{blank, 1, 8, 1, 6}, GlyphCells{none, 1, 8, 1, 4}), 0U);
    // a 0x01 line lost and 0x02 lit in its place: two pixels differ, in both directions
    const unsigned char one[] = {0x01};
    const unsigned char other[] = {0x02};
    EXPECT_EQ(differingPixels(GlyphCells{one, 1, 8, 1, 1}, GlyphCells{other, 1, 8, 1, 1}, 0), 2U);
}

} // namespace
} // namespace cellfit
