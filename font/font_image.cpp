/*
 * Converts between a font's byte count and its height, and changes the height of glyph cells.
 * changeHeight presents a font as 256 cells with one-byte lines and leaves the work to
 * changeCellHeight, which blanks the output and then copies one unbroken run of lines per glyph.
 */
#include "font/font_image.h"

#include <cstring>

namespace cellfit {

std::int16_t heightFromSize(std::size_t byteCount) {
    return static_cast<std::int16_t>(byteCount / glyphCount);
}

std::size_t fontBytes(int height) {
    return static_cast<std::size_t>(height) * glyphCount;
}

namespace {

// Copies `count` bytes (at most 32) with moves of fixed sizes that overlap, which the
// compiler makes a few instructions: cellfit copies 256 short cells, and a call each would
// be most of its own work.
void copyShort(unsigned char* to, const unsigned char* from, std::size_t count) {
    // For 20 bytes the two moves cover 0 to 15 and 4 to 19. Past 32 they would leave a gap in the
    // middle, so shortCopy must not be raised alone.
    if (count >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + count - 16, from + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            to[i] = from[i];
        }
    }
}

constexpr std::size_t shortCopy = 32;

} // namespace

void changeCellHeight(const GlyphCells& input, std::size_t newHeight, std::size_t topLines,
                      unsigned char* output) {
    const std::size_t oldCell = input.height * input.lineBytes;
    const std::size_t newCell = newHeight * input.lineBytes;
    const bool shrinks = newHeight < input.height;
    // Three lines of two bytes cut to two with topLines 1 keep 4 bytes, read from offset 2; grown
    // to five, they keep 6, written at offset 2. topLines must not exceed the difference in
    // height, or the copy leaves its cell.
    const std::size_t keep = shrinks ? newCell : oldCell;
    const std::size_t from = shrinks ? topLines * input.lineBytes : 0;
    const std::size_t to = shrinks ? 0 : topLines * input.lineBytes;

    std::memset(output, 0, input.glyphs * newCell);
    for (std::size_t glyph = 0; glyph < input.glyphs; ++glyph) {
        unsigned char* cell = output + glyph * newCell + to;
        const unsigned char* old = input.bytes + glyph * oldCell + from;
        if (keep <= shortCopy) {
            copyShort(cell, old, keep);
        } else {
            std::memcpy(cell, old, keep);
        }
    }
}

unsigned char lastByteMask(std::size_t width) {
    const std::size_t used = width % 8;
    // Width 14 uses 6 bits, giving 0xFC after the cast. A multiple of 8 uses the whole byte, where
    // a shift by 8 would leave none.
    return static_cast<unsigned char>(used == 0 ? 0xFFU : 0xFFU << (8 - used));
}

void changeHeight(const FontImage& input, int newHeight, FontImage& output) {
    output.height = static_cast<std::int16_t>(newHeight);
    const GlyphCells cells{input.bytes, glyphCount, 8, 1, static_cast<std::size_t>(input.height)};
    changeCellHeight(cells, static_cast<std::size_t>(newHeight), 0, output.bytes);
}

} // namespace cellfit
