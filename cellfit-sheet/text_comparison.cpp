#include "cellfit-sheet/comparison.h"
#include "cellfit-sheet/options.h"
#include "cellfit-sheet/terminal.h"
#include "cellfit-sheet/text_output.h"

namespace cellfit {

// -t --compare old new: the comparison in a grid on standard output, what was lost in red
// or in shades.
int drawTextComparison(const SheetOptions& options) {
    const Comparison comparison = comparedFonts(options);
    writeTextGrid(comparison.sheet, colourWanted(options.colour), comparison.newName);
    if (!options.quiet) {
        // named by both fonts, as the text went to the terminal
        reportComparison(comparison.newName, comparison, comparison.oldName);
    }
    return 0;
}

} // namespace cellfit
