#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/options.h"
#include "cellfit-sheet/text_output.h"
#include "sheet/sheet.h"

namespace cellfit {
// -t font: every glyph in a grid on standard output, numbered in hex.
int drawText(const SheetOptions& options) {
    const LoadedFont font = loadDrawable(options.fontName, options.codepageHeight, options.like,
                                         options.scale, options.redraw);
    const Sheet sheet = plainSheet(font.glyphs);
    writeTextGrid(sheet, false, font.name);
    return 0;
}

} // namespace cellfit
