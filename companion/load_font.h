// Loading the font a companion command was given, or ending the run with the reason.
#pragma once

#include "font/font_image.h"
#include "psf/psf_font.h"

namespace cellfit {

struct LoadedFont {
    PsfFont psf;       // the PSF font, when it is one
    bool isPsf;        // else a headerless font of 256 glyphs
    bool gzipped;      // it was gzip data
    GlyphCells glyphs; // valid until the next font is loaded
};

// A PSF font, gzipped or not, from `path` ("-" for standard input).
LoadedFont loadPsfFont(const char* path);

// A PSF font, known by its magic, or else a headerless one, gzipped or not, from `path`.
LoadedFont loadAnyFont(const char* path);

} // namespace cellfit
