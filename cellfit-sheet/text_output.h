// A font, a comparison or a sample drawn as text on standard output.
#pragma once

#include "sheet/text_sheet.h"

namespace cellfit {

// Writes every line of `layout` to standard output; a layout too wide for the line buffer,
// or a failed write, ends the run, naming `name` or standard output.
void writeTextLayout(const TextLayout& layout, const char* name);

} // namespace cellfit
