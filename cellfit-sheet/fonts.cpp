#include "cellfit-sheet/fonts.h"

#include "companion/cut_text.h"
#include "companion/report.h"
#include "companion/stream_names.h"

#include <cstdint>

namespace cellfit {
namespace {

FontBuffer oldBuffer;
FontBuffer newBuffer;
GlyphCells oldGlyphs; // the old font's, which a comparison's sheet points to
std::uint32_t litPerLine[maxSheetGlyphHeight];

} // namespace

LoadedFont loadDrawable(const char* path, FontBuffer& buffer) {
    const LoadedFont font = loadAnyFont(path, buffer);
    if (!drawable(font.glyphs)) {
        reportFailure(font.name,
                      "too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)");
    }
    return font;
}

Comparison comparedFonts(const SheetRun& run) {
    const LoadedFont oldFont = loadDrawable(run.oldFontName, oldBuffer);
    oldGlyphs = oldFont.glyphs;
    const GlyphCells& old = oldGlyphs;
    const LoadedFont newFont = loadDrawable(run.fontName, newBuffer);
    const GlyphCells& font = newFont.glyphs;
    if (font.glyphs != old.glyphs || font.width != old.width) {
        reportFailure(inputName(run.fontName),
                      "not as many glyphs of the same width as the old font");
    }
    const std::size_t top = cellLinesAtTop(run.alignment, old, font.height, litPerLine);
    return Comparison{comparisonSheet(old, font, top), oldFont.name, newFont.name};
}

void reportLoss(const char* name, const Sheet& sheet) {
    char lost[96];
    describeLoss(sheetLoss(sheet), lost, sizeof lost);
    report(name, "%s", lost);
}

} // namespace cellfit
