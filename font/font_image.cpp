#include "font/font_image.h"

#include <cstring>

namespace cellfit {

std::int16_t heightFromSize(std::size_t byteCount) {
    return static_cast<std::int16_t>(byteCount / glyphCount);
}

std::size_t fontBytes(int height) {
    return static_cast<std::size_t>(height) * glyphCount;
}

void changeHeight(const FontImage& input, int newHeight, FontImage& output) {
    const std::size_t oldLines = static_cast<std::size_t>(input.height);
    const std::size_t newLines = static_cast<std::size_t>(newHeight);
    const std::size_t keep = oldLines < newLines ? oldLines : newLines;

    output.height = static_cast<std::int16_t>(newHeight);
    std::memset(output.bytes, 0, fontBytes(newHeight));
    for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) {
        std::memcpy(output.bytes + glyph * newLines, input.bytes + glyph * oldLines, keep);
    }
}

} // namespace cellfit
