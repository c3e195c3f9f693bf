#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/sheet_run.h"
#include "cellfit-sheet/terminal.h"
#include "cellfit-sheet/text_output.h"
#include "sheet/sheet.h"

namespace cellfit {
// -t font: every glyph in a grid on standard output, numbered in hex.
int drawText(const SheetRun& run) {
    const LoadedFont font = loadDrawable(run.fontName, run.codepageHeight, run.scale);
    const Sheet sheet = plainSheet(font.glyphs);
    const std::size_t perRow =
        cellsPerRow(terminalColumns(), sheet.font.width, sheet.font.glyphs, true);
    const TextLayout layout{&sheet, nullptr, sheet.font.glyphs, perRow, true, false};
    writeTextLayout(layout, font.name);
    return 0;
}

} // namespace cellfit
