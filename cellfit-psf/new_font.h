// The new font cellfit-psf writes: the old one at its new height, its line drawing
// extended where it grows, packed as its name asks.
#pragma once

#include "cellfit-psf/psf_run.h"
#include "companion/load_font.h"
#include "file/output_file.h"
#include "unpack/unpack.h"

#include <cstddef>

namespace cellfit {

// How the new font is packed: as an outfile's name asks (.gz, .bz2, .xz or .zst), but
// standard output never.
Packing outputPacking(const char* outfile);

// What the new font is, and how many line-drawing glyphs were extended to make it.
struct NewFont {
    ByteSpan bytes; // in `buffers`
    std::size_t extended;
};

// The new font, cut or padded with `top` lines at the top, its line drawing extended where
// it grows, and packed when its name asks, made in `buffers`. A font that would not fit,
// or that cannot be packed (its library missing among the reasons), ends the run with the
// reason, before the output is touched.
NewFont makeFont(const PsfRun& run, const LoadedFont& font, std::size_t newHeight, std::size_t top,
                 PsfBuffers& buffers);

} // namespace cellfit
