// A sheet written as a PNG picture, as every command writes its output.
#pragma once

#include "companion/output.h"
#include "sheet/sheet.h"

namespace cellfit {

// Writes `sheet` as a PNG picture into `target`, replacing a picture there without a
// question; `fontName` is the font it was drawn from. A failure ends the run with its
// reason.
void writePicture(const OutputTarget& target, const char* fontName, const Sheet& sheet);

} // namespace cellfit
