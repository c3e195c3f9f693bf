// What a comparison of two fonts shows, the new one drawn over the old, and what it says.
#pragma once

#include "cellfit-sheet/options.h"
#include "sheet/sheet.h"

#include <cstddef>

namespace cellfit {

// The new font of the run drawn over its old one, lined up as the height change was (as
// --align says, or where they differ the least), and the two fonts' names as messages give
// them.
struct Comparison {
    Sheet sheet;
    const char* oldName;
    const char* newName;
    bool linedUpBest;      // no --align: lined up where the fewest pixels differ
    std::size_t top;       // the lines dropped or added at the top
    std::size_t differing; // the pixels that differ so
    std::size_t bestTop;   // where the fewest differ, and how many
    std::size_t fewest;
};

// The run's two fonts, read (a failure ends the run), and how they compare; the old
// font's glyphs, which the sheet points to, are kept for the run.
Comparison comparedFonts(const SheetOptions& options);

// "NAME: 76 lit pixels lost in 26 glyphs", what the comparison shows, " from OLD" where
// `from` names the old font, and how the fonts were lined up where that was found. Where
// --align lined them up otherwise than the best match, a warning says so.
void reportComparison(const char* name, const Comparison& comparison, const char* from = nullptr);

} // namespace cellfit
