#include "font/font_image.h"

#include <cstring>

namespace cellfit {

std::int16_t heightFromSize(std::size_t byteCount) {
    return static_cast<std::int16_t>(byteCount / glyphCount);
}

std::size_t fontBytes(int height) {
    return static_cast<std::size_t>(height) * glyphCount;
}

void changeCellHeight(const unsigned char* input, std::size_t glyphs, std::size_t lineBytes,
                      std::size_t oldHeight, std::size_t newHeight, std::size_t topLines,
                      unsigned char* output) {
    const std::size_t oldCell = oldHeight * lineBytes;
    const std::size_t newCell = newHeight * lineBytes;
    const bool shrinks = newHeight < oldHeight;
    const std::size_t keep = shrinks ? newCell : oldCell;
    const std::size_t from = shrinks ? topLines * lineBytes : 0;
    const std::size_t to = shrinks ? 0 : topLines * lineBytes;

    std::memset(output, 0, glyphs * newCell);
    for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
        std::memcpy(output + glyph * newCell + to, input + glyph * oldCell + from, keep);
    }
}

void changeHeight(const FontImage& input, int newHeight, FontImage& output) {
    output.height = static_cast<std::int16_t>(newHeight);
    changeCellHeight(input.bytes, glyphCount, 1, static_cast<std::size_t>(input.height),
                     static_cast<std::size_t>(newHeight), 0, output.bytes);
}

} // namespace cellfit
