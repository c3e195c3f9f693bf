// Codepage files as kbd keeps them (*.cp): 9780 bytes holding three fonts of 256 glyphs, 8
// pixels wide and 16, 14 and 8 lines high, each behind a six-byte header of its own; and
// one of those fonts, taken as the PSF1 font without a table that setfont would load; and a
// headerless font taken so too.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>

namespace cellfit {

// True for a codepage file: its size, and the height and width in each font's header.
bool isCodepageFile(const unsigned char* bytes, std::size_t size);

// True for the heights a codepage file holds a font of: 8, 14 and 16, the ones setfont's
// -8, -14 and -16 choose.
bool isCodepageHeight(unsigned height);

// The codepage file's font of `height` lines (isCodepageHeight), as a PSF1 font of 256
// glyphs without a Unicode table, laid over `bytes`.
PsfFont codepageFont(const unsigned char* bytes, unsigned height);

// A headerless font of `height` lines at `bytes`, 256 glyphs of one byte a scan line, as
// the same PSF1 font: what setfont loads such a file as.
PsfFont headerlessFont(const unsigned char* bytes, std::size_t height);

} // namespace cellfit
