#include "font/scale.h"

#include <cstring>

namespace cellfit {
namespace {

bool pixelAt(const unsigned char* line, std::size_t x) {
    return ((line[x / 8] >> (7 - x % 8)) & 1U) != 0;
}

// One line `width` pixels wide, each drawn `across` pixels wide, into `out`, which is blank.
void widenLine(const unsigned char* line, std::size_t width, std::size_t across,
               unsigned char* out) {
    std::size_t to = 0;
    for (std::size_t x = 0; x < width; ++x) {
        if (!pixelAt(line, x)) {
            to += across;
            continue;
        }
        for (std::size_t i = 0; i < across; ++i, ++to) {
            out[to / 8] = static_cast<unsigned char>(out[to / 8] | (0x80U >> (to % 8)));
        }
    }
}

} // namespace

bool isIdentity(Scale scale) {
    return scale.across == 1 && scale.down == 1;
}

GlyphCells scaledShape(const GlyphCells& input, Scale scale) {
    const std::size_t width = input.width * scale.across;
    return GlyphCells{input.bytes, input.glyphs, width, (width + 7) / 8, input.height * scale.down};
}

void scaleCells(const GlyphCells& input, Scale scale, unsigned char* output) {
    const GlyphCells shape = scaledShape(input, scale);
    std::memset(output, 0, shape.glyphs * shape.height * shape.lineBytes);
    const unsigned char mask = lastByteMask(input.width);
    unsigned char* out = output;
    for (std::size_t glyph = 0; glyph < input.glyphs; ++glyph) {
        const unsigned char* cell = input.bytes + glyph * input.height * input.lineBytes;
        for (std::size_t y = 0; y < input.height; ++y) {
            const unsigned char* line = cell + y * input.lineBytes;
            if (scale.across == 1) {
                std::memcpy(out, line, input.lineBytes);
                out[input.lineBytes - 1] =
                    static_cast<unsigned char>(out[input.lineBytes - 1] & mask);
            } else {
                widenLine(line, input.width, scale.across, out);
            }
            // the same line again for each line of the block below it
            for (std::size_t again = 1; again < scale.down; ++again) {
                std::memcpy(out + again * shape.lineBytes, out, shape.lineBytes);
            }
            out += scale.down * shape.lineBytes;
        }
    }
}

} // namespace cellfit
