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
    EXPECT_EQ(repeatingPeriod(shade, 1, 4), 2U);
    auto cell = padded<7>(shade, 4, 1);
    EXPECT_TRUE(continuePattern({shade, cell.data(), 8, 1, 4, 7, 1}, {2, 0, 4}));
    EXPECT_EQ(cell, (std::array<unsigned char, 7>{0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}));
    const unsigned char letter[] = {0x10, 0x28, 0x44};
    EXPECT_EQ(repeatingPeriod(letter, 1, 3), 0U);
}

TEST(Extension, APeriodIsFoundOnlyWhereItRepeatsTwice) {
    // period 3 twice over and a line more; period 3 only once and a half; one line
    const unsigned char twice[] = {1, 2, 3, 1, 2, 3, 1};
    EXPECT_EQ(repeatingPeriod(twice, 1, 7), 3U);
    EXPECT_EQ(repeatingPeriod(twice, 1, 5), 0U);
    const unsigned char same[] = {5, 5, 5};
    EXPECT_EQ(repeatingPeriod(same, 1, 3), 1U);
    EXPECT_TRUE(oneLineThrough(same, 1, 3));
    EXPECT_FALSE(oneLineThrough(twice, 1, 7));
    // a long run and one line else: the prefix function takes it in one pass
    unsigned char long_[5000];
    std::memset(long_, 7, sizeof long_);
    long_[4999] = 8;
    EXPECT_EQ(repeatingPeriod(long_, 1, 5000), 0U);
    EXPECT_EQ(repeatingPeriod(long_, 1, 4999), 1U);
    // a pattern past the first lines the prefix function reads is held to its period
    for (std::size_t i = 0; i < sizeof long_; ++i) {
        long_[i] = static_cast<unsigned char>(i % 5);
    }
    EXPECT_EQ(repeatingPeriod(long_, 1, 5000), 5U);
    long_[4999] = 9;
    EXPECT_EQ(repeatingPeriod(long_, 1, 5000), 0U);
}

TEST(Extension, APatternGoesOnPastALineOutsideIt) {
    // line 0 is outside the pattern of lines 1 to 4, which goes on above it as if it were
    // not there, and below
    const unsigned char top[] = {0x99, 0x88, 0x22, 0x88, 0x22};
    auto cell = padded<8>(top, 5, 2);
    EXPECT_TRUE(continuePattern({top, cell.data(), 8, 1, 5, 8, 2}, {2, 1, 4}));
    EXPECT_EQ(cell, (std::array<unsigned char, 8>{0x88, 0x22, 0x99, 0x88, 0x22, 0x88, 0x22, 0x88}));
    blankAdded({top, cell.data(), 8, 1, 5, 8, 2});
    EXPECT_EQ(cell, (padded<8>(top, 5, 2)));
    // the last line repeats the one before it, as default8x9's shades do: the run stays two
    const unsigned char bottom[] = {0x22, 0x88, 0x22, 0x88, 0x88};
    auto below = padded<8>(bottom, 5, 1);
    EXPECT_TRUE(continuePattern({bottom, below.data(), 8, 1, 5, 8, 1}, {2, 0, 4}));
    EXPECT_EQ(below,
              (std::array<unsigned char, 8>{0x88, 0x22, 0x88, 0x22, 0x88, 0x88, 0x22, 0x88}));
}

TEST(Extension, TheLongestRunCountsEqualLitLinesAlone) {
    const unsigned char lines[] = {0, 0, 0, 0x0C, 0x0C, 1, 1, 1, 0, 0};
    EXPECT_EQ(longestLitRun(lines, 1, 8, 10), 3U);
    EXPECT_EQ(longestLitRun(lines, 1, 8, 3), 0U);
    // bits past the width are no pixels
    EXPECT_EQ(longestLitRun(lines, 1, 6, 10), 2U);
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
