#include "font/scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace cellfit {
namespace {

constexpr std::size_t width = 9; // two bytes a line, seven bits of padding
constexpr std::size_t height = 5;
constexpr std::size_t lineBytes = 2;

// One glyph for each pixel position, lit there alone; every padding bit set, as no pixel.
std::vector<unsigned char> onePixelGlyphs() {
    std::vector<unsigned char> bytes(width * height * height * lineBytes);
    for (std::size_t glyph = 0; glyph < width * height; ++glyph) {
        unsigned char* cell = bytes.data() + glyph * height * lineBytes;
        for (std::size_t y = 0; y < height; ++y) {
            cell[y * lineBytes + 1] = 0x7F;
        }
        const std::size_t x = glyph % width;
        const std::size_t y = glyph / width;
        cell[y * lineBytes + x / 8] |= static_cast<unsigned char>(0x80U >> (x % 8));
    }
    return bytes;
}

bool lit(const unsigned char* line, std::size_t x) {
    return ((line[x / 8] >> (7 - x % 8)) & 1U) != 0;
}

TEST(Scale, EveryPixelBecomesItsOwnBlockAndNothingElseIsLit) {
    const std::vector<unsigned char> bytes = onePixelGlyphs();
    const GlyphCells input{bytes.data(), width * height, width, lineBytes, height};
    for (const Scale scale : {Scale{1, 1}, Scale{2, 2}, Scale{3, 1}, Scale{1, 4}, Scale{2, 3},
                              Scale{7, 5}, Scale{8, 8}}) {
        const GlyphCells shape = scaledShape(input, scale);
        ASSERT_EQ(shape.width, width * scale.across);
        ASSERT_EQ(shape.height, height * scale.down);
        ASSERT_EQ(shape.lineBytes, (width * scale.across + 7) / 8);
        std::vector<unsigned char> out(shape.glyphs * shape.height * shape.lineBytes, 0xAA);
        scaleCells(input, scale, out.data());
        for (std::size_t glyph = 0; glyph < input.glyphs; ++glyph) {
            const unsigned char* cell = out.data() + glyph * shape.height * shape.lineBytes;
            for (std::size_t y = 0; y < shape.height; ++y) {
                const unsigned char* line = cell + y * shape.lineBytes;
                for (std::size_t x = 0; x < shape.lineBytes * 8; ++x) {
                    const bool inBlock = x < shape.width &&
                                         x / scale.across + y / scale.down * width == glyph;
                    ASSERT_EQ(lit(line, x), inBlock)
                        << scale.across << "x" << scale.down << " glyph " << glyph << " at " << x
                        << "," << y;
                }
            }
        }
    }
}

TEST(Scale, OneByOneIsTheSameGlyphsWithTheirPaddingCleared) {
    const std::vector<unsigned char> bytes = onePixelGlyphs();
    const GlyphCells input{bytes.data(), width * height, width, lineBytes, height};
    EXPECT_TRUE(isIdentity(Scale{1, 1}));
    EXPECT_FALSE(isIdentity(Scale{1, 2}));
    EXPECT_FALSE(isIdentity(Scale{2, 1}));
    std::vector<unsigned char> out(bytes.size());
    scaleCells(input, Scale{1, 1}, out.data());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(out[i], i % 2 == 0 ? bytes[i] : (bytes[i] & 0x80U)) << i;
    }
}

} // namespace
} // namespace cellfit
