// Loading the font a companion command was given, or ending the run with the reason.
#pragma once

#include "companion/font_file.h"
#include "font/font_image.h"
#include "psf/psf_font.h"

namespace cellfit {

// What an X font was, before it became the PSF font loaded.
struct XOrigin {
    const char* form;   // "BDF" or "PCF"; null for a font that was no X font
    std::size_t glyphs; // of a code
    std::size_t blank;  // of the PSF font's glyphs, those the X font lacks, drawn blank
    const char* like;   // the font it was made like, as messages name it; null for its own order
    char charset[64];   // CHARSET_REGISTRY-CHARSET_ENCODING, cut to fit, empty for none
};

struct LoadedFont {
    const char* name;         // as messages name it: "standard input", or the file found
    PsfFont psf;              // the PSF font it is, or is taken as
    bool isPsf;               // else a headerless font of 256 glyphs, taken as PSF1
    Packing packing;          // what it was packed as, if it was
    unsigned codepageHeight;  // the font of a codepage file it is, by its height; else 0
    GlyphCells glyphs;        // in the buffer the font was loaded into
    std::size_t ignoredBytes; // after its packed data, passed over as setfont passes them
    XOrigin x;                // of an X font, made a PSF2 font
};

// A PSF font, packed or not, from the path `typed` ("-" for standard input), read into
// `buffer`, where it stays; or the font of a codepage file that `codepageHeight` (8, 14 or
// 16) chooses, taken as a PSF1 font; without a choice, a codepage file ends the run with
// how to make one. A name that names nothing, a link to nothing or a directory, is looked for
// as setfont looks for it: as it is or ending in .psfu, .psf, .cp or .fnt, each plain or
// packed (.gz, .bz2, .xz, .zst); a path from the root in its own directory alone, a relative
// name (its folders neither "." nor "..") in the current directory, then
// /usr/share/consolefonts, where one found nowhere ends the run with where it was looked for.
//
// A file that is none of these but a headerless font as setfont loads one, a whole number
// of 256-byte rows of 1 to 32 scan lines, is taken as the PSF1 font of its glyphs.
//
// An X font, BDF or PCF, becomes a PSF2 font in `buffer` as makeConsoleFont makes it: like
// `like` where it is given, else in its own order, where a font of codes past 255 is a
// usage error that asks for --like.
LoadedFont loadPsfFont(const char* typed, unsigned codepageHeight, FontBuffer& buffer,
                       const LoadedFont* like = nullptr);

// A PSF font, known by its magic, a codepage file's font, or else a headerless one, packed
// or not, from `typed`, looked for as loadPsfFont looks.
LoadedFont loadAnyFont(const char* typed, unsigned codepageHeight, FontBuffer& buffer,
                       const LoadedFont* like = nullptr);

// The console font of --like, looked for as loadPsfFont looks, into `like`: a PSF font with a
// Unicode table, or the end of the run with why it is none. Null, and nothing read, where
// `typed` is null, as without --like.
const LoadedFont* loadLikeFont(const char* typed, FontBuffer& buffer, LoadedFont& like);

// The line of an X font loaded: its form, glyphs, cell and charset, `packed` (", gzipped"),
// and the console font it was made.
void reportXFont(const LoadedFont& font, const char* packed);

// "warning: N bytes after the end of the KIND data ignored", where the font had such.
void warnOfIgnoredBytes(const LoadedFont& font);

} // namespace cellfit
