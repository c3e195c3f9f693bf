// Writing the new font to `outfile`, with cellfit's message for each way that can fail.
#pragma once

#include "font/font_image.h"

namespace cellfit {

// Makes `outfile` hold the font: a new file when the existence test found nothing there,
// else in place of what is there. On failure prints the message and ends the run, with
// nothing left under a new name and an old file as it was.
void writeFont(const char* outfile, bool exists, const FontImage& font);

} // namespace cellfit
