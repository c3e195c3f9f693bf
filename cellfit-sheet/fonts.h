// The fonts cellfit-sheet draws, each read into a buffer of its own that this unit keeps
// for the run, and what a comparison of two of them shows and says.
#pragma once

#include "cellfit-sheet/sheet_run.h"
#include "companion/load_font.h"
#include "sheet/sheet.h"

namespace cellfit {

// The font at `path`, the run's one font (of a codepage file, the one of `codepageHeight`),
// as long as its glyphs are within what a picture can hold.
LoadedFont loadDrawable(const char* path, unsigned codepageHeight);

// The new font of the run drawn over its old one, lined up as the height change was (as
// --align says, or where they differ the least), and the two fonts' names as messages give
// them.
struct Comparison {
    Sheet sheet;
    const char* oldName;
    const char* newName;
    bool found;            // no --align: the lines at the top are the best match's
    std::size_t top;       // the lines dropped or added at the top
    std::size_t differing; // the pixels that differ so
    std::size_t bestTop;   // where the fewest differ, and how many
    std::size_t fewest;
};
Comparison comparedFonts(const SheetRun& run);

// "NAME: 76 lit pixels lost in 26 glyphs", what the comparison shows, " from OLD" where
// `from` names the old font, and how the fonts were lined up where that was found. Where
// --align lined them up otherwise than the best match, a warning says so.
void reportComparison(const char* name, const Comparison& comparison, const char* from = nullptr);

} // namespace cellfit
