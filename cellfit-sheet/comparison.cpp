#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/picture.h"
#include "cellfit-sheet/sheet_run.h"
#include "companion/output.h"

namespace cellfit {

// --compare old new sheet.png: the new font over the old one, what it lost in red.
int drawComparison(const SheetRun& run) {
    refuseTerminal(run.sheetName);
    const Comparison comparison = comparedFonts(run);
    return writePicture(run.sheetName, run.fontName, comparison.sheet, &comparison, run.quiet);
}

} // namespace cellfit
