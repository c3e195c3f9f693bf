#include "cellfit-sheet/comparison.h"
#include "cellfit-sheet/sheet_run.h"
#include "cellfit-sheet/terminal.h"
#include "cellfit-sheet/text_output.h"

namespace cellfit {

// -t --compare old new: the comparison in a grid on standard output, what was lost in red
// or in shades.
int drawTextComparison(const SheetRun& run) {
    const Comparison comparison = comparedFonts(run);
    const Sheet& sheet = comparison.sheet;
    const std::size_t perRow =
        cellsPerRow(terminalColumns(), sheet.font.width, sheet.font.glyphs, true);
    const TextLayout layout{&sheet, nullptr, sheet.font.glyphs,
                            perRow, true,    colourWanted(run.colour)};
    writeTextLayout(layout, comparison.newName);
    if (!run.quiet) {
        // named by both fonts, as the text went to the terminal
        reportComparison(comparison.newName, comparison, comparison.oldName);
    }
    return 0;
}

} // namespace cellfit
