// A text laid out in a font's glyphs, as the console would show it: through the font's
// Unicode table where it has one, byte for byte otherwise, a line end starting a new row.
#pragma once

#include "psf/unicode_table.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// What a sample could not draw: the first few characters the font lacks, how many, the
// bytes that are no UTF-8 character, and whether the font's replacement glyph stood in for
// them.
struct SampleMissing {
    static constexpr std::size_t kept = 8;
    std::uint32_t codes[kept];
    std::size_t count;
    std::size_t notUtf8; // bytes
    bool replaced;
};

// The glyph of each character of `text` into `cells` (room for `room`), `perRow` to a row;
// a line end fills the rest of its row with blankCell. Through a font's table, indexed in
// `table`, the text is strict UTF-8; without one (`table` null), each byte is a glyph of
// the `glyphs` there are. A character the font lacks, and each run of bytes that is no
// character, is drawn as the glyph of U+FFFD, or blank, and noted in `missing`. Gives how
// many cells were laid out.
std::size_t layOutSample(const GlyphIndex* table, std::size_t glyphs, const char* text,
                         std::size_t perRow, std::uint32_t* cells, std::size_t room,
                         SampleMissing& missing);

} // namespace cellfit
