// The new font cellfit-psf writes: the old one at its new height, its line drawing
// extended where it grows, packed as its name asks.
#pragma once

#include "cellfit-psf/options.h"
#include "companion/load_font.h"
#include "companion/output.h"
#include "file/output_file.h"
#include "unpack/unpack.h"

#include <cstddef>

namespace cellfit {

// The new font as it is written, and how it was made.
struct NewFont {
    ByteSpan bytes;       // in the buffers it was made in, packed where its name asks
    std::size_t height;   // in scan lines
    std::size_t top;      // the lines cut or added at the top, as --align placed them
    Packing packing;      // how `bytes` are packed
    std::size_t extended; // the line-drawing glyphs extended as it grew
};

// The new font of `height` lines, cut or padded where the options' alignment says, its line
// drawing extended where it grows unless the options say not, and packed as `target`'s
// name asks, made in `buffers`. A font that would not fit, or that cannot be packed (its
// library missing among the reasons), ends the run with the reason, before the output is
// touched.
NewFont makeFont(const PsfOptions& options, const OutputTarget& target, const LoadedFont& font,
                 std::size_t height, PsfBuffers& buffers);

} // namespace cellfit
