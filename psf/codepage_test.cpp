#include "psf/codepage.h"

#include <gtest/gtest.h>

#include <vector>

namespace cellfit {
namespace {

// A codepage file as kbd lays it out: a 34-byte file header, then the fonts of 16, 14 and 8
// lines, each behind a six-byte header of its height and width; each glyph's every line is
// its height and glyph number's.
std::vector<unsigned char> codepageFile() {
    std::vector<unsigned char> bytes(34, 0);
    for (const unsigned height : {16U, 14U, 8U}) {
        const unsigned char header[] = {static_cast<unsigned char>(height), 8, 0, 0, 0, 0};
        bytes.insert(bytes.end(), std::begin(header), std::end(header));
        for (unsigned glyph = 0; glyph < 256; ++glyph) {
            bytes.insert(bytes.end(), height, static_cast<unsigned char>(height ^ glyph));
        }
    }
    return bytes;
}

TEST(Codepage, AFileIsOneOfItsSizeWhoseThreeHeadersSayItsFonts) {
    const std::vector<unsigned char> file = codepageFile();
    ASSERT_EQ(file.size(), 9780U);
    EXPECT_TRUE(isCodepageFile(file.data(), file.size()));
    EXPECT_FALSE(isCodepageFile(file.data(), file.size() - 1));
    // each font's header: its height, then its width
    for (const std::size_t header : {34U, 34U + 6 + 4096, 34U + 6 + 4096 + 6 + 3584}) {
        for (const std::size_t field : {header, header + 1}) {
            std::vector<unsigned char> changed = file;
            ++changed[field];
            EXPECT_FALSE(isCodepageFile(changed.data(), changed.size())) << field;
        }
    }
}

TEST(Codepage, OnlyItsThreeHeightsAreChosen) {
    for (unsigned height = 0; height <= 32; ++height) {
        EXPECT_EQ(isCodepageHeight(height), height == 8 || height == 14 || height == 16) << height;
    }
}

TEST(Codepage, EachFontIsAPsf1FontOf256GlyphsWithoutATable) {
    const std::vector<unsigned char> file = codepageFile();
    for (const unsigned height : {16U, 14U, 8U}) {
        const PsfFont font = codepageFont(file.data(), height);
        EXPECT_EQ(font.version, PsfVersion::Psf1);
        EXPECT_EQ(font.glyphs, 256U);
        EXPECT_EQ(font.width, 8U);
        EXPECT_EQ(font.height, height);
        EXPECT_EQ(font.lineBytes, 1U);
        EXPECT_FALSE(font.hasTable);
        EXPECT_EQ(font.headerBytes, 4U);
        EXPECT_EQ(font.restBytes, 0U);
        // the header setfont would write: PSF1's magic, mode 0, the height
        EXPECT_EQ(font.header[0], 0x36);
        EXPECT_EQ(font.header[1], 0x04);
        EXPECT_EQ(font.header[2], 0);
        for (const unsigned glyph : {0U, 1U, 255U}) {
            for (unsigned line = 0; line < height; ++line) {
                EXPECT_EQ(font.glyphTable[glyph * height + line], height ^ glyph)
                    << height << " " << glyph << " " << line;
            }
        }
        EXPECT_EQ(font.rest, font.glyphTable + 256 * height);
    }
}

} // namespace
} // namespace cellfit
