// A bitmap screen font in memory, its limits, and the change of its character height.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cellfit {

// A font file is 256 glyph cells of `height` bytes each, with no header: byte r of
// cell g, at offset g * height + r, is scan line r of character g, counted from the top.
constexpr int glyphCount = 256;
constexpr int minNewHeight = 4;
constexpr int maxNewHeight = 32;

// One read of this many bytes that comes back full means the file is too big, so the
// largest font accepted is 8447 bytes, height 32 with 255 bytes left over.
constexpr std::size_t inputCapacity = std::size_t{maxNewHeight + 1} * glyphCount;
constexpr std::size_t maxInputBytes = inputCapacity - 1;
static_assert(inputCapacity == 8448 && maxInputBytes == 8447);

struct FontImage {
    std::int16_t height;
    unsigned char bytes[inputCapacity];
};

// The height of a font read as `byteCount` bytes (1 to maxInputBytes): whole
// 256-byte rows of scan lines; the remainder belongs to no glyph.
std::int16_t heightFromSize(std::size_t byteCount);

// The number of bytes a font of this height occupies.
std::size_t fontBytes(int height);

// Builds `output` with `newHeight` (minNewHeight to maxNewHeight) scan lines per glyph:
// each glyph keeps its top scan lines, and blank (zero) lines fill the cell below them.
void changeHeight(const FontImage& input, int newHeight, FontImage& output);

// Glyph cells of any count and width: `glyphs` cells of `height` scan lines of `lineBytes`
// bytes each, of which the first `width` bits are pixels, the most significant bit leftmost.
// The bits past `width` in a line's last byte are padding, never drawn.
struct GlyphCells {
    const unsigned char* bytes;
    std::size_t glyphs;
    std::size_t width;
    std::size_t lineBytes;
    std::size_t height;
};

// The same change for any glyph cells: they become cells of `newHeight` lines in `output`,
// which has room for glyphs * newHeight * lineBytes bytes. Scan lines move whole.
// `topLines` is the number of lines dropped at the top when the cell shrinks, or of blank
// lines added at the top when it grows; the rest of the change is at the bottom.
void changeCellHeight(const GlyphCells& input, std::size_t newHeight, std::size_t topLines,
                      unsigned char* output);

// The bits of a scan line's last byte that are pixels, for lines `width` pixels wide: the
// bits past the width are padding, never drawn, whatever they hold.
unsigned char lastByteMask(std::size_t width);

} // namespace cellfit
