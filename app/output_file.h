// Writing the new font to `outfile`: as a new file, or in place of an existing one.
#pragma once

#include "font/font_image.h"

namespace cellfit {

// Creates `outfile`, which the existence test found absent, and writes the font into it.
// On failure prints the message and ends the run; a partly written file stays.
void writeNewFile(const char* outfile, const FontImage& font);

// Replaces the existing `outfile` with the font: the font goes into a temporary file
// beside it, which is renamed onto `outfile` only once it is complete and on the disk.
// On failure prints the message and ends the run, with `outfile` as it was and the
// temporary file gone.
void replaceFile(const char* outfile, const FontImage& font);

} // namespace cellfit
