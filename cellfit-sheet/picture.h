// A sheet written as a PNG picture, as every command writes its output.
#pragma once

#include "cellfit-sheet/comparison.h"
#include "companion/output.h"
#include "sheet/sheet.h"

namespace cellfit {

// Writes `sheet` as a PNG picture into `target`, replacing a picture there without a
// question; `fontName` is the font it was drawn from. A failure
// ends the run with its reason. Then says what `comparison`, where the sheet is one, lost,
// unless `quiet`.
int writePicture(const OutputTarget& target, const char* fontName, const Sheet& sheet,
                 const Comparison* comparison, bool quiet);

} // namespace cellfit
