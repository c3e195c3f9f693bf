// The lines cellfit-psf prints about the font it read and the font it wrote.
#pragma once

#include "cellfit-psf/new_font.h"
#include "companion/load_font.h"
#include "companion/output.h"
#include "font/scale.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// "NAME: PSF1 font, 256 glyphs of 8x16, with a Unicode table, gzipped".
void reportInput(const LoadedFont& font);

// Where -i found the font's line drawing, and how many glyphs a growth would draw anew,
// counted by growing them in `scratch` (`room` bytes).
void reportLineDrawing(const LoadedFont& font, unsigned char* scratch, std::size_t room);

// What --scale made of the font, where it was scaled: "NAME: scaled 2x2: PSF2 font, 256
// glyphs of 16x32".
void reportScaled(Scale scale, const LoadedFont& font);

// What --redraw made of the font `read`: "NAME: redrawn from 8x16: PSF2 font, 256 glyphs of
// 12x24", where the cell changed.
void reportRedrawn(bool redrawn, const LoadedFont& read, const LoadedFont& font);

// What the console or setfont will refuse or change in the font at `height` lines, a
// warning each, about `name`: the font -i describes, or the file written.
void warnForConsole(const char* name, const LoadedFont& font, std::size_t height);

// "OUTFILE: written, 256 glyphs of 8x14" and what the change of `font` into `made` did: the
// line-drawing glyphs extended, or the pixels the cut lost, and, where the cut was the
// default one (not `aligned` by --align), what least-loss would have lost instead
// (`litPerLine` its room to find that cut in).
void reportOutput(const OutputTarget& target, bool aligned, const LoadedFont& font,
                  const NewFont& made, std::uint32_t* litPerLine);

} // namespace cellfit
