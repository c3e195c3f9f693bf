#include "font/font_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

namespace cellfit {
namespace {

// Byte g * height + r of a patterned input, so every byte says where it came from.
unsigned char patternByte(std::size_t offset) {
    return static_cast<unsigned char>(offset * 7 + 1);
}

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
    const Case cases[] = {
        {1, 0},         {255, 0},   {256, 1}, {511, 1}, {8 * 256, 8}, {14 * 256 + 16, 14},
        {16 * 256, 16}, {8447, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heightFromSize(c.bytes), c.height) << c.bytes << " bytes";
    }
}

TEST(InputCapacity, IsOneReadBeyondTheLargestFont) {
    EXPECT_EQ(inputCapacity, 8448U);
    EXPECT_EQ(maxInputBytes, 8447U);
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
                             return std::to_string(info.param.inputBytes) + "BytesTo" +
                                    std::to_string(info.param.newHeight);
                         });

TEST(ChangeHeight, EqualHeightReproducesTheFontBytes) {
    const FontImage input = patternedInput(14 * 256 + 16);
    FontImage output{};
    changeHeight(input, 14, output);
    EXPECT_TRUE(std::equal(input.bytes, input.bytes + 14 * 256, output.bytes));
}

} // namespace
} // namespace cellfit
