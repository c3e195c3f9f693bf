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

// The same change for glyph cells of any count and any scan line width: `glyphs` cells of
// `oldHeight` scan lines of `lineBytes` bytes each become cells of `newHeight` lines in
// `output`, which has room for glyphs * newHeight * lineBytes bytes. Scan lines move whole.
// `topLines` is the number of lines dropped at the top when the cell shrinks, or of blank
// lines added at the top when it grows; the rest of the change is at the bottom.
void changeCellHeight(const unsigned char* input, std::size_t glyphs, std::size_t lineBytes,
                      std::size_t oldHeight, std::size_t newHeight, std::size_t topLines,
                      unsigned char* output);

// Where a height change cuts or pads the glyphs; the same lines for every glyph, so that
// they stay aligned with each other.
enum class Alignment : unsigned char {
    Top,       // keep the top lines: cut or pad at the bottom
    Bottom,    // keep the bottom lines: cut or pad at the top
    Center,    // half the change at the top (rounded down), the rest at the bottom
    LeastLoss, // the cut that turns off the fewest lit pixels; pads as Center does
};

// The alignment a user names: "top", "bottom", "center" or "least-loss". False for any
// other name.
bool alignmentNamed(const char* name, Alignment& alignment);

// Adds up the lit pixels of each scan line over all glyphs: litPerLine[r], for r below
// `height`, is the number of bits set in line r of every glyph.
void countLitLines(const unsigned char* input, std::size_t glyphs, std::size_t lineBytes,
                   std::size_t height, std::uint32_t* litPerLine);

// The lines dropped or added at the top for a change from `oldHeight` to `newHeight`.
// LeastLoss needs countLitLines' sums for a cut, and chooses among the cuts of equal loss
// the one nearest Center's, then the one that drops fewer lines at the top.
std::size_t linesAtTop(Alignment alignment, std::size_t oldHeight, std::size_t newHeight,
                       const std::uint32_t* litPerLine);

// The same for `glyphs` cells of `oldHeight` lines of `lineBytes` bytes: their lines' sums
// are counted into `litPerLine` (room for oldHeight) when the alignment needs them.
std::size_t cellLinesAtTop(Alignment alignment, const unsigned char* input, std::size_t glyphs,
                           std::size_t lineBytes, std::size_t oldHeight, std::size_t newHeight,
                           std::uint32_t* litPerLine);

// What a cut turns off: lit pixels in the dropped lines, and the glyphs that had any.
struct CellLoss {
    std::size_t pixels;
    std::size_t glyphs;
};
CellLoss measureLoss(const unsigned char* input, std::size_t glyphs, std::size_t lineBytes,
                     std::size_t oldHeight, std::size_t newHeight, std::size_t topLines);

} // namespace cellfit
