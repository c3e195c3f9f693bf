/*
 * Checks each way of filling added lines on small glyphs, most with one-byte lines, so that a line
 * number is also a byte offset. `padded` first builds the cell as a height change leaves it, then
 * the function under test draws into it and the whole cell is compared.
 */
#include "font/extension.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace cellfit {
namespace {

// A glyph of one-byte lines grown in `cell`, padded blank with `top` lines above it.
template <std::size_t New>
std::array<unsigned char, New> padded(const unsigned char* old, std::size_t oldHeight,
                                      std::size_t top) {
    // `top` + `oldHeight` must not exceed New, or the copy runs past the array.
    std::array<unsigned char, New> cell{};
    std::memcpy(cell.data() + top, old, oldHeight);
    return cell;
}

TEST(Extension, EdgesRepeatOnTheirSideAndBlankEdgesChangeNothing) {
    const unsigned char corner[] = {0x00, 0x1F, 0x18, 0x18}; // ┌
    // One line is added above and two below: the blank top edge stays blank, and 0x18 is repeated
    // twice.
    auto cell = padded<7>(corner, 4, 1);
    EXPECT_TRUE(repeatEdges({corner, cell.data(), 8, 1, 4, 7, 1}));
    EXPECT_EQ(cell, (std::array<unsigned char, 7>{0x00, 0x00, 0x1F, 0x18, 0x18, 0x18, 0x18}));
    const unsigned char dash[] = {0x00, 0xFF, 0x00}; // ─
    auto line = padded<5>(dash, 3, 1);
    EXPECT_FALSE(repeatEdges({dash, line.data(), 8, 1, 3, 5, 1}));
}

TEST(Extension, APeriodCarriesOnBothWays) {
    const unsigned char shade[] = {0x88, 0x22, 0x88, 0x22};
    EXPECT_EQ(linePeriod(shade, 1, 4), 2U);
    auto cell = padded<7>(shade, 4, 1);
    EXPECT_TRUE(continuePeriod({shade, cell.data(), 8, 1, 4, 7, 1}, 2));
    EXPECT_EQ(cell, (std::array<unsigned char, 7>{0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}));
    const unsigned char letter[] = {0x10, 0x28, 0x44};
    EXPECT_EQ(linePeriod(letter, 1, 3), 3U);
}

TEST(Extension, TwoPartsAreFoundAndDrawnForTheNewCell) {
    const unsigned char upperHalf[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
    EXPECT_EQ(twoPartSplit(upperHalf, 1, 9), 4U);
    const unsigned char threeParts[] = {0, 0xFF, 0xFF, 0};
    EXPECT_EQ(twoPartSplit(threeParts, 1, 4), 0U);
    const unsigned char oneLine[] = {0x18, 0x18, 0x18};
    EXPECT_EQ(twoPartSplit(oneLine, 1, 3), 0U);

    // halves: the odd line goes to the lower part; eighths to the nearest line
    EXPECT_EQ(eighthsSplit(4, 16), 8U);
    EXPECT_EQ(eighthsSplit(4, 17), 8U);
    EXPECT_EQ(eighthsSplit(7, 17), 15U);
    EXPECT_EQ(eighthsSplit(1, 20), 2U);

    auto cell = padded<14>(upperHalf, 9, 2);
    EXPECT_TRUE(redrawTwoParts({upperHalf, cell.data(), 8, 1, 9, 14, 2}, 4, eighthsSplit(4, 14)));
    EXPECT_EQ(cell, (std::array<unsigned char, 14>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,
                                                   0, 0, 0, 0, 0}));
}

TEST(Extension, PaddingBitsAreNoPixels) {
    // At width 14 the last byte's mask is 0xFC, which leaves out both bits of 0x03.
    const unsigned char paddingOnly[] = {0x00, 0x03};
    EXPECT_TRUE(lineIsBlank(paddingOnly, 2, 14));
    EXPECT_FALSE(lineIsBlank(paddingOnly, 2, 16));
    const unsigned char full[] = {0xFF, 0xFC};
    EXPECT_TRUE(lineIsFull(full, 2, 14));
    EXPECT_FALSE(lineIsFull(full, 2, 16));
}

} // namespace
} // namespace cellfit
