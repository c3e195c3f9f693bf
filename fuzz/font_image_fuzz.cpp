// What must hold for any font bytes and any new height: the output has exactly
// 256 x newHeight bytes, every kept scan line is the input's, and every other byte is 0.
//
// Input: one byte that picks the new height, then the font bytes (0 to 8447).
#include "font/font_image.h"
#include "fuzz/check.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace cellfit;

using harness::check;

namespace {

FontImage input;
FontImage output;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size - 1 > maxInputBytes) {
        return -1;
    }
    const int newHeight = minNewHeight + data[0] % (maxNewHeight - minNewHeight + 1);
    const std::size_t fontSize = size - 1;
    std::memcpy(input.bytes, data + 1, fontSize);
    input.height = heightFromSize(fontSize);
    check(input.height == static_cast<int>(fontSize / 256));

    // Bytes past the new font must stay as they were.
    std::memset(output.bytes, 0xA5, sizeof output.bytes);
    changeHeight(input, newHeight, output);

    check(output.height == newHeight);
    const std::size_t oldLines = static_cast<std::size_t>(input.height);
    const std::size_t newLines = static_cast<std::size_t>(newHeight);
    for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) {
        for (std::size_t line = 0; line < newLines; ++line) {
            const std::uint8_t expected =
                line < oldLines ? data[1 + glyph * oldLines + line] : std::uint8_t{0};
            check(output.bytes[glyph * newLines + line] == expected);
        }
    }
    for (std::size_t i = fontBytes(newHeight); i < sizeof output.bytes; ++i) {
        check(output.bytes[i] == 0xA5);
    }
    return 0;
}
