/*
 * Checks the height arithmetic and both height changes against bytes whose place of origin can be
 * worked out. The ChangeHeight cases fill a font with patternByte, change its height and recompute
 * from the same formula what each output byte should be. The output starts as 0xEE, so bytes left
 * unwritten stand out. The last test uses cells with two-byte lines and lines dropped or added at
 * the top, which changeHeight does not ask for.
 */
#include "font/font_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

namespace cellfit {
namespace {

// Byte g * height + r of a patterned input, so every byte says where it came from.
unsigned char patternByte(std::size_t offset) {
    // As 7 is odd, 256 offsets in a row give 256 different values, so a line taken from a nearby
    // place shows.
    return static_cast<unsigned char>(offset * 7 + 1);
}

// The bytes past the last whole row are patterned as well, so a remainder copied into a blank line
// would be noticed. `byteCount` must not exceed inputCapacity.
FontImage patternedInput(std::size_t byteCount) {
    FontImage input{};
    for (std::size_t i = 0; i < byteCount; ++i) {
        input.bytes[i] = patternByte(i);
    }
    input.height = heightFromSize(byteCount);
    return input;
}

TEST(HeightFromSize, CountsWholeRowsOfScanLines) {
    struct Case {
        std::size_t bytes;
        int height;
    };
    // The pairs sit on both sides of a step: 255 bytes make no row and 256 make one, while 8447 is
    // 32 rows and 255 bytes over.
    const Case cases[] = {
        {1, 0},         {255, 0},   {256, 1}, {511, 1}, {8 * 256, 8}, {14 * 256 + 16, 14},
        {16 * 256, 16}, {8447, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heightFromSize(c.bytes), c.height) << c.bytes << " bytes";
    }
}

struct Change {
    std::size_t inputBytes;
    int newHeight;
};

// How a case is named in the test list, in place of its raw bytes.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.inputBytes << " bytes to " << change.newHeight << " scan lines";
}

class ChangeHeight : public testing::TestWithParam<Change> {};

TEST_P(ChangeHeight, KeepsTopScanLinesAndBlanksTheRest) {
    const Change change = GetParam();
    const FontImage input = patternedInput(change.inputBytes);
    FontImage output;
    // A blank line must be written as zero to pass, since the buffer holds none beforehand.
    std::fill(std::begin(output.bytes), std::end(output.bytes), 0xEE);

    changeHeight(input, change.newHeight, output);

    ASSERT_EQ(output.height, change.newHeight);
    const std::size_t oldHeight = static_cast<std::size_t>(input.height);
    const std::size_t newHeight = static_cast<std::size_t>(change.newHeight);
    for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) {
        for (std::size_t line = 0; line < newHeight; ++line) {
            const unsigned char expected =
                line < oldHeight ? patternByte(glyph * oldHeight + line) : 0;
            ASSERT_EQ(output.bytes[glyph * newHeight + line], expected)
                << "glyph " << glyph << " scan line " << line;
        }
    }
    // Nothing beyond the new font is touched.
    EXPECT_EQ(output.bytes[fontBytes(change.newHeight)], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeHeight,
                         testing::Values(Change{1, 4},              // height 0: all blank
                                         Change{255, 32},           // height 0: all blank
                                         Change{2 * 256, 4},        // 2 lines, then 2 blank
                                         Change{8 * 256, 14},       // taller
                                         Change{16 * 256, 14},      // shorter
                                         Change{14 * 256, 14},      // equal
                                         Change{14 * 256 + 16, 14}, // remainder ignored
                                         Change{14 * 256 + 16, 20}, // remainder not copied
                                         Change{8447, 32},          // largest input
                                         Change{8447, 4},           // largest to smallest
                                         Change{4 * 256, 32}),      // smallest to largest
                         [](const testing::TestParamInfo<Change>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so the same pair of size and height cannot be listed
                             // twice.
                             return std::to_string(info.param.inputBytes) + "BytesTo" +
                                    std::to_string(info.param.newHeight);
                         });

TEST(ChangeCellHeight, MovesLinesWholeByTheLinesAtTop) {
    // two glyphs of three lines of two bytes: 1 2 / 3 4 / 5 6 and 7 8 / 9 10 / 11 12
    const unsigned char input[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const GlyphCells cells{input, 2, 16, 2, 3};
    // Two glyphs of two lines of two bytes need 8 bytes; the five-line cells below need 20.
    unsigned char cut[8];
    changeCellHeight(cells, 2, 1, cut);
    EXPECT_EQ(std::to_array(cut), (std::array<unsigned char, 8>{3, 4, 5, 6, 9, 10, 11, 12}));
    unsigned char padded[20];
    changeCellHeight(cells, 5, 1, padded);
    EXPECT_EQ(std::to_array(padded),
              (std::array<unsigned char, 20>{0, 0, 1, 2, 3, 4,  5,  6,  0, 0,
                                             0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
}

} // namespace
} // namespace cellfit
