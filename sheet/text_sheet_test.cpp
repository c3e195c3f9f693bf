#include "sheet/text_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cellfit {
namespace {

// The text's lines, each without its line end, which every line must have.
std::vector<std::string> linesOf(const TextLayout& layout) {
    std::vector<std::string> lines;
    std::vector<char> out(textLineBytes(layout));
    for (std::size_t line = 0; line < textLines(layout); ++line) {
        const std::size_t length = drawTextLine(layout, line, out.data());
        EXPECT_LE(length, out.size()) << "line " << line;
        EXPECT_EQ(out[length - 1], '\n') << "line " << line;
        lines.emplace_back(out.data(), length - 1);
    }
    return lines;
}

TEST(CellsPerRow, AGridTakesThePowerOfTwoThatFitsASampleAsManyAsFit) {
    const struct {
        std::size_t columns;
        std::size_t glyphWidth;
        std::size_t glyphs;
        Arrangement arrangement;
        std::size_t perRow;
    } cases[] = {
        // beside row numbers of two digits and a space, 9 characters a cell of 8
        {20, 8, 256, Arrangement::Grid, 1},
        {30, 8, 256, Arrangement::Grid, 2},
        {38, 8, 256, Arrangement::Grid, 2},
        {39, 8, 256, Arrangement::Grid, 4}, // 2 + 1 + 4 * 9 exactly
        {40, 8, 256, Arrangement::Grid, 4},
        {80, 8, 256, Arrangement::Grid, 8},
        {100, 8, 256, Arrangement::Grid, 8},
        {200, 8, 256, Arrangement::Grid, 16},
        {1024, 8, 256, Arrangement::Grid, 64},
        {5, 8, 256, Arrangement::Grid, 1}, // too narrow for one, one all the same
        // 512 glyphs in rows of 1 need three digits for the last row's number
        {12, 8, 512, Arrangement::Grid, 1},
        {80, 8, 1, Arrangement::Grid, 8},
        {80, 8, 256, Arrangement::Sample, 10},
        {16, 8, 256, Arrangement::Sample, 2},
        {7, 8, 256, Arrangement::Sample, 1},
        {80, 12, 256, Arrangement::Sample, 6},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(cellsPerRow(each.columns, each.glyphWidth, each.glyphs, each.arrangement),
                  each.perRow)
            << each.columns << " columns, cells of " << each.glyphWidth << ", "
            << (each.arrangement == Arrangement::Grid ? "grid" : "sample");
    }
}

// Two glyphs 8 wide, 3 lines high: the first a line across at the top, the second a
// column at its left edge, all three lines down.
constexpr unsigned char twoGlyphs[] = {0xFF, 0x00, 0x00, 0x80, 0x80, 0x80};

TEST(DrawTextLine, AGridNumbersItsColumnsAndRowsInHexAndGivesEachCellTwoLinesAChar) {
    const Sheet sheet = plainSheet(GlyphCells{twoGlyphs, 2, 8, 1, 3});
    const TextLayout layout{.sheet = &sheet,
                            .glyphs = nullptr,
                            .cells = 2,
                            .perRow = 2,
                            .arrangement = Arrangement::Grid,
                            .colour = false};
    // the numbers, then the cells' two characters of two lines each, the third line and
    // the blank one below it the second
    const std::vector<std::string> expected = {
        "   0        1",
        "00 ▀▀▀▀▀▀▀▀ █",
        "            ▀",
    };
    EXPECT_EQ(linesOf(layout), expected);
}

TEST(DrawTextLine, ASampleFollowsItsCellsWithoutNumbersAndLeavesBlankCellsBlank) {
    const Sheet sheet = plainSheet(GlyphCells{twoGlyphs, 2, 8, 1, 3});
    // glyph 1, nothing, glyph 0, in rows of two: a sample's rows follow on, the second
    // row's top line (glyph 0's line across) in the character that holds the first row's
    // last (the foot of glyph 1's column)
    const std::uint32_t cells[] = {1, blankCell, 0};
    const TextLayout layout{.sheet = &sheet,
                            .glyphs = cells,
                            .cells = 3,
                            .perRow = 2,
                            .arrangement = Arrangement::Sample,
                            .colour = false};
    const std::vector<std::string> expected = {
        "█",
        "█▄▄▄▄▄▄▄",
        "",
    };
    EXPECT_EQ(linesOf(layout), expected);
}

TEST(DrawTextLine, WhatAComparisonLostIsShadedOrRed) {
    // the old glyph a line across at the top, the new one the same cut to nothing there: a
    // blank first line, the old one's line lost
    constexpr unsigned char oldGlyph[] = {0xFF, 0x00};
    constexpr unsigned char newGlyph[] = {0x00, 0x00};
    const GlyphCells old{oldGlyph, 1, 8, 1, 2};
    const Sheet sheet = comparisonSheet(old, GlyphCells{newGlyph, 1, 8, 1, 2}, 0);
    TextLayout layout{.sheet = &sheet,
                      .glyphs = nullptr,
                      .cells = 1,
                      .perRow = 1,
                      .arrangement = Arrangement::Grid,
                      .colour = false};
    EXPECT_EQ(linesOf(layout)[1], "00 ░░░░░░░░");
    layout.colour = true;
    const std::string red = linesOf(layout)[1];
    EXPECT_EQ(red.rfind("00 ", 0), 0U) << red;
    EXPECT_NE(red.find("\x1b["), std::string::npos) << red;
    EXPECT_EQ(red.find("░"), std::string::npos) << red;
}

} // namespace
} // namespace cellfit
