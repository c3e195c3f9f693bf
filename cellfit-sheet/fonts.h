// The fonts cellfit-sheet draws, each read into a buffer of its own that this unit keeps
// for the run, and what a comparison of two of them shows and says.
#pragma once

#include "cellfit-sheet/sheet_run.h"
#include "companion/load_font.h"
#include "sheet/sheet.h"

namespace cellfit {

// The font at `path`, the run's one font, as long as its glyphs are within what a picture
// can hold.
LoadedFont loadDrawable(const char* path);

// The new font of the run drawn over its old one, aligned as the height change was, and
// the two fonts' names as messages give them.
struct Comparison {
    Sheet sheet;
    const char* oldName;
    const char* newName;
};
Comparison comparedFonts(const SheetRun& run);

// "NAME: 76 lit pixels lost in 26 glyphs", what the comparison shows, and " from OLD" where
// `from` names the old font.
void reportLoss(const char* name, const Sheet& sheet, const char* from = nullptr);

} // namespace cellfit
