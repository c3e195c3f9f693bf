// The new font cellfit-psf writes: the old one at its new height, its line drawing
// extended where it grows, gzipped where its name asks.
#pragma once

#include "cellfit-psf/psf_run.h"
#include "companion/load_font.h"
#include "file/output_file.h"

#include <cstddef>

namespace cellfit {

// True when the new font is to be gzipped: an outfile, not standard output, named .gz.
bool packedOutput(const char* outfile);

// What the new font is, and how many line-drawing glyphs were extended to make it.
struct NewFont {
    ByteSpan bytes; // in `buffers`
    std::size_t extended;
};

// The new font, cut or padded with `top` lines at the top, its line drawing extended where
// it grows, and packed when its name asks, made in `buffers`. A font that would not fit,
// or that cannot be packed, ends the run with the reason.
NewFont makeFont(const PsfRun& run, const LoadedFont& font, std::size_t newHeight, std::size_t top,
                 PsfBuffers& buffers);

} // namespace cellfit
