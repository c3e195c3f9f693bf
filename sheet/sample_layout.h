// A text laid out in a font's glyphs, as the console would show it: through the font's
// Unicode table where it has one, byte for byte otherwise, a line end starting a new row.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// What a sample could not draw: the first few characters the font lacks, how many, and
// whether the font's replacement glyph stood in for them.
struct SampleMissing {
    static constexpr std::size_t kept = 8;
    std::uint32_t codes[kept];
    std::size_t count;
    bool replaced;
};

// The glyph of each character of `text` (strict UTF-8 through `psf`'s table when it has
// one; else each byte a glyph of the `glyphs` there are), into `cells` (room for `room`),
// `perRow` to a row; a line end fills the rest of its row with blankCell. A character the
// font lacks is drawn as the glyph of U+FFFD, or blank, and noted in `missing`. Gives how
// many cells were laid out. `psf` is null for a headerless font.
std::size_t layOutSample(const PsfFont* psf, std::size_t glyphs, const char* text,
                         std::size_t perRow, std::uint32_t* cells, std::size_t room,
                         SampleMissing& missing);

} // namespace cellfit
