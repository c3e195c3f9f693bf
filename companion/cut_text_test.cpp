#include "companion/cut_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cellfit {
namespace {

TEST(DescribeLoss, CountsPixelsAndGlyphsInTheirSingularAndPlural) {
    const struct {
        CellLoss loss;
        const char* text;
    } cases[] = {
        {{0, 0}, "no lit pixel lost"},
        {{1, 1}, "1 lit pixel lost in 1 glyph"},
        {{2, 1}, "2 lit pixels lost in 1 glyph"},
        {{412, 37}, "412 lit pixels lost in 37 glyphs"},
    };
    for (const auto& each : cases) {
        char text[96];
        describeLoss(each.loss, text, sizeof text);
        EXPECT_STREQ(text, each.text);
    }
}

TEST(DescribeCut, SaysWhereTheLinesWereDroppedAndWhatTheyLost) {
    // 16-line cells of one glyph; the loss is given, as the caller measured it
    const std::vector<unsigned char> bytes(16, 0);
    const GlyphCells glyphs{bytes.data(), 1, 8, 1, 16};
    const CellLoss loss{5, 1};
    const struct {
        std::size_t newHeight;
        std::size_t top;
        const char* text;
    } cases[] = {
        {14, 0, ", 2 scan lines dropped at the bottom: 5 lit pixels lost in 1 glyph"},
        {14, 2, ", 2 scan lines dropped at the top: 5 lit pixels lost in 1 glyph"},
        {15, 0, ", 1 scan line dropped at the bottom: 5 lit pixels lost in 1 glyph"},
        {13, 1,
         ", 1 scan line dropped at the top and 2 at the bottom: 5 lit pixels lost in 1 glyph"},
        {12, 2,
         ", 2 scan lines dropped at the top and 2 at the bottom: 5 lit pixels lost in 1 glyph"},
        {16, 0, ""}, // no cut
        {20, 2, ""}, // a growth
    };
    for (const auto& each : cases) {
        char text[160] = "untouched";
        describeCut(glyphs, each.newHeight, each.top, loss, text, sizeof text);
        EXPECT_STREQ(text, each.text) << each.newHeight << " lines, " << each.top << " at the top";
    }
}

TEST(DescribeCut, StaysWithinItsRoomAndEndsTheText) {
    const std::vector<unsigned char> bytes(16, 0);
    const GlyphCells glyphs{bytes.data(), 1, 8, 1, 16};
    const std::string whole = ", 2 scan lines dropped at the bottom: 5 lit pixels lost in 1 glyph";
    for (std::size_t room = 1; room <= whole.size() + 1; ++room) {
        std::vector<char> text(room + 8, '#');
        describeCut(glyphs, 14, 0, CellLoss{5, 1}, text.data(), room);
        EXPECT_EQ(std::string(text.data()), whole.substr(0, room - 1)) << room;
        EXPECT_EQ(text[room], '#') << "written past its room of " << room;
    }
}

} // namespace
} // namespace cellfit
