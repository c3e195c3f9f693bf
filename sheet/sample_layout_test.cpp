#include "sheet/sample_layout.h"

#include "sheet/text_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cellfit {
namespace {

std::vector<std::uint32_t> laidOut(const GlyphIndex* psf, std::size_t glyphs, const char* text,
                                   std::size_t perRow, SampleMissing& missing) {
    std::array<std::uint32_t, 64> cells{};
    const std::size_t count =
        layOutSample(psf, glyphs, text, perRow, cells.data(), cells.size(), missing);
    return {cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(Sample, AHeaderlessFontTakesEachByteAsItsGlyph) {
    SampleMissing missing{};
    EXPECT_EQ(laidOut(nullptr, 256, "Ab", 4, missing), (std::vector<std::uint32_t>{'A', 'b'}));
    EXPECT_EQ(missing.count, 0U);
    // a byte past the glyphs there are is missing, and drawn blank
    EXPECT_EQ(laidOut(nullptr, 0x50, "A\x7f", 4, missing),
              (std::vector<std::uint32_t>{'A', blankCell}));
    EXPECT_EQ(missing.count, 1U);
    EXPECT_EQ(missing.codes[0], 0x7FU);
    EXPECT_FALSE(missing.replaced);
}

TEST(Sample, AByteIsAGlyphBelowTheGlyphCountAndMissingFromItOn) {
    struct Case {
        std::size_t glyphs;
        unsigned char byte;
        bool found;
    };
    const Case cases[] = {
        {250, 0xF9, true}, {250, 0xFA, false}, {250, 0xFB, false}, {256, 0xFF, true},
        {2, 0x01, true},   {2, 0x02, false},   {0x50, 0x4F, true}, {0x50, 0x50, false},
    };
    for (const Case& c : cases) {
        SampleMissing missing{};
        const char text[] = {static_cast<char>(c.byte), '\0'};
        const std::uint32_t cell = c.found ? c.byte : blankCell;
        EXPECT_EQ(laidOut(nullptr, c.glyphs, text, 4, missing), (std::vector<std::uint32_t>{cell}))
            << "byte " << unsigned{c.byte} << " of " << c.glyphs << " glyphs";
        EXPECT_EQ(missing.count, c.found ? 0U : 1U) << "byte " << unsigned{c.byte};
    }
}

TEST(Sample, ALineEndFillsItsRowAndAnEmptyLineARowOfItsOwn) {
    SampleMissing missing{};
    const std::uint32_t b = blankCell;
    EXPECT_EQ(laidOut(nullptr, 256, "ab\ncd", 3, missing),
              (std::vector<std::uint32_t>{'a', 'b', b, 'c', 'd'}));
    EXPECT_EQ(laidOut(nullptr, 256, "abc\nd", 3, missing),
              (std::vector<std::uint32_t>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(laidOut(nullptr, 256, "a\n\nd", 2, missing),
              (std::vector<std::uint32_t>{'a', b, b, b, 'd'}));
}

// A font of two glyphs whose table gives the first to A and the second to `second`.
const GlyphIndex& tableOf(const std::string& second) {
    static GlyphIndex index;
    static std::string table;
    table = "A\xFF" + second + "\xFF";
    PsfFont font{};
    font.version = PsfVersion::Psf2;
    font.glyphs = 2;
    font.hasTable = true;
    font.rest = reinterpret_cast<const unsigned char*>(table.data()); // NOLINT: its bytes
    font.restBytes = font.tableBytes = table.size();
    indexGlyphs(font, index);
    return index;
}

TEST(Sample, BytesThatAreNoUtf8CharacterAreDrawnAsNoOtherCharacter) {
    const std::uint32_t b = blankCell;
    const struct {
        const char* text;
        std::vector<std::uint32_t> cells; // where the font's second glyph is U+FFFD
        std::size_t notUtf8;
    } cases[] = {
        {"A\xE0\x80\x80"
         "A",
         {0, 1, 1, 1, 0},
         3},                                   // an overlong U+0000
        {"\xED\xA0\x80", {1, 1, 1}, 3},        // a surrogate
        {"\xF4\x90\x80\x80", {1, 1, 1, 1}, 4}, // past U+10FFFF
        {"\xE2\x94"
         "A",
         {1, 0},
         2},                      // cut short: one character that was begun
        {"\xEF\xBF\xBD", {1}, 0}, // U+FFFD itself
    };
    for (const auto& each : cases) {
        SampleMissing missing{};
        EXPECT_EQ(laidOut(&tableOf("\xEF\xBF\xBD"), 2, each.text, 8, missing), each.cells)
            << each.text;
        EXPECT_EQ(missing.notUtf8, each.notUtf8) << each.text;
        EXPECT_EQ(missing.count, 0U) << each.text;
        EXPECT_TRUE(missing.replaced);
        // without a replacement glyph, blank, and U+0000, U+D800 or U+110000 is never sought
        std::vector<std::uint32_t> blanked = each.cells;
        for (std::uint32_t& cell : blanked) {
            // cppcheck-suppress useStlAlgorithm ; a plain loop reads as plainly here
            cell = cell == 1 ? b : cell;
        }
        EXPECT_EQ(laidOut(&tableOf(std::string("\0", 1)), 2, each.text, 8, missing), blanked)
            << each.text;
        EXPECT_EQ(missing.notUtf8, each.notUtf8) << each.text;
        EXPECT_EQ(missing.count, each.notUtf8 == 0 ? 1U : 0U) << each.text;
        EXPECT_FALSE(missing.replaced);
    }
}

} // namespace
} // namespace cellfit
