// Loading the font a companion command was given, or ending the run with the reason.
#pragma once

#include "companion/font_file.h"
#include "font/font_image.h"
#include "psf/psf_font.h"

namespace cellfit {

struct LoadedFont {
    const char* name;  // as messages name it: "standard input", or the file found
    PsfFont psf;       // the PSF font, when it is one
    bool isPsf;        // else a headerless font of 256 glyphs
    bool gzipped;      // it was gzip data
    GlyphCells glyphs; // in the buffer the font was loaded into
};

// A PSF font, gzipped or not, from the path `typed` ("-" for standard input), read into
// `buffer`, where it stays. One of no "/" that
// names nothing is looked for as setfont looks for a font's name: in
// /usr/local/share/consolefonts, then /usr/share/consolefonts, as it is or with the
// endings .psfu.gz, .psf.gz, .psfu, .psf or .gz.
LoadedFont loadPsfFont(const char* typed, FontBuffer& buffer);

// A PSF font, known by its magic, or else a headerless one, gzipped or not, from `typed`,
// looked for as loadPsfFont looks.
LoadedFont loadAnyFont(const char* typed, FontBuffer& buffer);

} // namespace cellfit
