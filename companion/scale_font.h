// --scale of the companions: every pixel of a font drawn as a block, before anything else is
// done with it.
#pragma once

#include "companion/load_font.h"
#include "font/scale.h"

namespace cellfit {

// Reads `text` into `scale`: N for N x N, or XxY, each a digit from 1 to maxScale; false
// for anything else.
bool parseScale(const char* text, Scale& scale);

// parseScale, where anything else is a usage error.
Scale readScale(const char* text);

// `font` scaled into `buffer` (maxFontFileBytes), where it stays: a PSF font as
// writeResizedPsf writes it with its glyphs as scaleCells draws them, read back, a headerless
// one as the PSF1 font it is taken as. The run ends when the scaled font would be wider than
// maxPsfWidth or higher than maxPsfHeight, or bigger than maxFontFileBytes. A scale of 1x1
// gives `font` itself.
LoadedFont scaleFont(const LoadedFont& font, Scale scale, unsigned char* buffer);

} // namespace cellfit
