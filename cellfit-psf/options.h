// cellfit-psf's options: what its command line asked for, and the buffers it keeps for the
// whole run.
#pragma once

#include "companion/font_file.h"
#include "companion/screen_size.h"
#include "font/alignment.h"
#include "font/redraw.h"
#include "font/scale.h"
#include "unpack/unpack.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// What the command line asked for.
struct PsfOptions {
    bool quiet = false;
    bool force = false;
    bool info = false;           // -i: the font described, nothing written
    bool aligned = false;        // --align was given
    bool extend = true;          // line drawing extended as the font grows
    bool redraw = false;         // --redraw: the third operand is a cell to redraw the font in
    unsigned codepageHeight = 0; // -8, -14 or -16: the font of a codepage file to take
    Alignment alignment = Alignment::Top;
    Scale scale{1, 1};                         // --scale
    StrokeWeight weight = StrokeWeight::Drawn; // --weight, of --redraw
    ScreenSize screen{0, 0};                   // -i --screen: the screen to fit the font to
    const char* like = nullptr; // --like: the console font an X font takes its glyphs by
    const char* infile = nullptr;
    const char* outfile = nullptr;    // not with -i
    const char* heightText = nullptr; // not with -i
};

// The options; a wrong command line, --help and --version end the run.
PsfOptions readArguments(int argc, char* argv[]);

// The new font is held to the bound it is read back with, packed and unpacked.
constexpr std::size_t maxOutputBytes = maxFontFileBytes;
constexpr std::size_t maxOutputMiB = maxFontFileMiB;

// Nothing is allocated: the font read, another -i --screen reads, the new font and its packed form,
// and the lit pixels of each scan line are in buffers the run keeps from start to end.
struct PsfBuffers {
    FontBuffer font;
    FontBuffer like;          // the font of --like
    FontBuffer installedFont; // -i --screen's, for the sizes the font is installed at
    unsigned char scaledFont[maxFontFileBytes]; // the font as --scale or --redraw draws it
    unsigned char newFont[maxOutputBytes];      // also where -i grows glyphs to count them
    unsigned char packedFont[gzipBound(maxOutputBytes)];
    std::uint32_t litPerLine[maxFontFileBytes]; // a font's height is below its size
};

} // namespace cellfit
