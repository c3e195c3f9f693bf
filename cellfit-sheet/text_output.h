// A font, a comparison or a sample drawn as text on standard output.
#pragma once

#include "sheet/text_sheet.h"

namespace cellfit {

// Writes every line of `layout` to standard output; a layout too wide for the line buffer,
// or a failed write, ends the run, naming `name` or standard output.
void writeTextLayout(const TextLayout& layout, const char* name);

// Writes every glyph of `sheet` in a grid as wide as the terminal, numbered in hex, what a
// comparison lost in red where `colour`; as writeTextLayout, naming `name`.
void writeTextGrid(const Sheet& sheet, bool colour, const char* name);

} // namespace cellfit
