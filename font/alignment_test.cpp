#include "font/font_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace cellfit {
namespace {

// The lit pixels of each line of a font, and where each alignment puts a change to
// `newHeight`.
struct Case {
    std::array<std::uint32_t, 6> litPerLine;
    std::size_t newHeight;
    Alignment alignment;
    std::size_t top;
};

TEST(LinesAtTop, EachAlignmentCutsOrPadsWhereItSays) {
    const std::array<std::uint32_t, 6> even{1, 1, 1, 1, 1, 1};
    const std::array<std::uint32_t, 6> heavyTop{9, 0, 1, 1, 0, 0};
    const std::array<std::uint32_t, 6> heavyEnds{3, 1, 1, 1, 1, 3};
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
        EXPECT_EQ(linesAtTop(c.alignment, 6, c.newHeight, c.litPerLine.data()), c.top)
            << "to " << c.newHeight << ", alignment " << static_cast<int>(c.alignment);
    }
}

TEST(ChangeCellHeight, MovesLinesWholeByTheLinesAtTop) {
    // two glyphs of three lines of two bytes: 1 2 / 3 4 / 5 6 and 7 8 / 9 10 / 11 12
    const unsigned char input[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    unsigned char cut[8];
    changeCellHeight(input, 2, 2, 3, 2, 1, cut);
    EXPECT_EQ(std::to_array(cut), (std::array<unsigned char, 8>{3, 4, 5, 6, 9, 10, 11, 12}));
    unsigned char padded[20];
    changeCellHeight(input, 2, 2, 3, 5, 1, padded);
    EXPECT_EQ(std::to_array(padded),
              (std::array<unsigned char, 20>{0, 0, 1, 2, 3, 4,  5,  6,  0, 0,
                                             0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
}

TEST(MeasureLoss, CountsLitPixelsOfTheDroppedLinesAndTheirGlyphs) {
    // one byte a line, four lines: glyph 0 has 3 bits in line 0, glyph 1 none outside lines
    // 1 and 2, glyph 2 one bit in line 3
    const unsigned char input[] = {0x07, 0xFF, 0xFF, 0x00, 0x00, 0x81,
                                   0x18, 0x00, 0x00, 0x00, 0x00, 0x40};
    std::array<std::uint32_t, 4> lit{};
    countLitLines(input, 3, 1, 4, lit.data());
    EXPECT_EQ(lit, (std::array<std::uint32_t, 4>{3, 10, 10, 1}));
    const CellLoss both = measureLoss(input, 3, 1, 4, 2, 1);
    EXPECT_EQ(both.pixels, 4U);
    EXPECT_EQ(both.glyphs, 2U);
    const CellLoss none = measureLoss(input, 3, 1, 4, 5, 0);
    EXPECT_EQ(none.pixels, 0U);
    EXPECT_EQ(none.glyphs, 0U);
}

} // namespace
} // namespace cellfit
