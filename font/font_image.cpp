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

namespace {

bool sameLine(const unsigned char* cell, std::size_t lineBytes, std::size_t a, std::size_t b) {
    return std::memcmp(cell + a * lineBytes, cell + b * lineBytes, lineBytes) == 0;
}

// The smallest number of lines after which `lines` lines at `cell` repeat themselves; the
// lines themselves when they do not.
std::size_t periodOf(const unsigned char* cell, std::size_t lineBytes, std::size_t lines) {
    for (std::size_t period = 1; period < lines; ++period) {
        bool repeats = true;
        for (std::size_t line = 0; repeats && line + period < lines; ++line) {
            repeats = sameLine(cell, lineBytes, line, line + period);
        }
        if (repeats) {
            return period;
        }
    }
    return lines;
}

} // namespace

void extendCell(unsigned char* cell, std::size_t lineBytes, std::size_t oldHeight,
                std::size_t newHeight, std::size_t topLines, bool periodic) {
    if (oldHeight == 0 || newHeight <= oldHeight) {
        return;
    }
    const unsigned char* old = cell + topLines * lineBytes;
    const std::size_t period = periodic ? periodOf(old, lineBytes, oldHeight) : 0;
    for (std::size_t line = 0; line < newHeight; ++line) {
        if (line >= topLines && line < topLines + oldHeight) {
            continue;
        }
        std::size_t from = line < topLines ? 0 : oldHeight - 1; // the edge on that side
        if (periodic) {
            // old line number of this line, counted from the old top, into the period
            const std::size_t back = (topLines - line) % period;
            from = line < topLines ? (period - back) % period : (line - topLines) % period;
        }
        std::memcpy(cell + line * lineBytes, old + from * lineBytes, lineBytes);
    }
}

void changeHeight(const FontImage& input, int newHeight, FontImage& output) {
    output.height = static_cast<std::int16_t>(newHeight);
    const GlyphCells cells{input.bytes, glyphCount, 8, 1, static_cast<std::size_t>(input.height)};
    changeCellHeight(cells, static_cast<std::size_t>(newHeight), 0, output.bytes);
}

} // namespace cellfit
