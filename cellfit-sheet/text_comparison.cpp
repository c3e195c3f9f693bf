#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/sheet_run.h"
#include "cellfit-sheet/terminal.h"
#include "cellfit-sheet/text_output.h"
#include "companion/stream_names.h"

namespace cellfit {

// -t --compare old new: the comparison in a grid on standard output, what was lost in red
// or in shades.
int drawTextComparison(const SheetRun& run) {
    const Sheet sheet = comparedFonts(run);
    const std::size_t perRow = cellsPerRow(terminalColumns(), sheet.font.width, true);
    const TextLayout layout{&sheet, nullptr, sheet.font.glyphs,
                            perRow, true,    colourWanted(run.colour)};
    writeTextLayout(layout, inputName(run.fontName));
    if (!run.quiet) {
        reportLoss("standard output", sheet);
    }
    return 0;
}

} // namespace cellfit
