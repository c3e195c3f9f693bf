#include "font/font_image.h"

#include <cstring>

namespace cellfit {

std::int16_t heightFromSize(std::size_t byteCount) {
    return static_cast<std::int16_t>(byteCount / glyphCount);
}

std::size_t fontBytes(int height) {
    return static_cast<std::size_t>(height) * glyphCount;
}

void changeCellHeight(const GlyphCells& input, std::size_t newHeight, std::size_t topLines,
                      unsigned char* output) {
    const std::size_t oldCell = input.height * input.lineBytes;
    const std::size_t newCell = newHeight * input.lineBytes;
    const bool shrinks = newHeight < input.height;
    const std::size_t keep = shrinks ? newCell : oldCell;
    const std::size_t from = shrinks ? topLines * input.lineBytes : 0;
    const std::size_t to = shrinks ? 0 : topLines * input.lineBytes;

    std::memset(output, 0, input.glyphs * newCell);
    for (std::size_t glyph = 0; glyph < input.glyphs; ++glyph) {
        std::memcpy(output + glyph * newCell + to, input.bytes + glyph * oldCell + from, keep);
    }
}

unsigned char lastByteMask(std::size_t width) {
    const std::size_t used = width % 8;
    return static_cast<unsigned char>(used == 0 ? 0xFFU : 0xFFU << (8 - used));
}

void changeHeight(const FontImage& input, int newHeight, FontImage& output) {
    output.height = static_cast<std::int16_t>(newHeight);
    const GlyphCells cells{input.bytes, glyphCount, 8, 1, static_cast<std::size_t>(input.height)};
    changeCellHeight(cells, static_cast<std::size_t>(newHeight), 0, output.bytes);
}

} // namespace cellfit
