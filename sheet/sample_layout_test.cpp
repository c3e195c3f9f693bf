#include "sheet/sample_layout.h"

#include "sheet/text_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace cellfit {
namespace {

std::vector<std::uint32_t> laidOut(const PsfFont* psf, std::size_t glyphs, const char* text,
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

} // namespace
} // namespace cellfit
