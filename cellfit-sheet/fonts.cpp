#include "cellfit-sheet/fonts.h"

#include "companion/cut_text.h"
#include "companion/report.h"
#include "companion/stream_names.h"

#include <cstdint>

namespace cellfit {
namespace {

FontBuffer oldBuffer;
FontBuffer newBuffer; // the new font of a comparison, or the one font drawn
GlyphCells oldGlyphs; // the old font's, which a comparison's sheet points to
std::uint32_t litPerLine[maxSheetGlyphHeight];

// The font at `path`, read into `buffer`, as long as a picture can hold its glyphs.
LoadedFont loadInto(const char* path, FontBuffer& buffer) {
    const LoadedFont font = loadAnyFont(path, buffer);
    if (!drawable(font.glyphs)) {
        reportFailure(font.name,
                      "too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)");
    }
    return font;
}

} // namespace

LoadedFont loadDrawable(const char* path) {
    return loadInto(path, newBuffer);
}

Comparison comparedFonts(const SheetRun& run) {
    const LoadedFont oldFont = loadInto(run.oldFontName, oldBuffer);
    oldGlyphs = oldFont.glyphs;
    const GlyphCells& old = oldGlyphs;
    const LoadedFont newFont = loadInto(run.fontName, newBuffer);
    const GlyphCells& font = newFont.glyphs;
    if (font.glyphs != old.glyphs || font.width != old.width) {
        reportFailure(inputName(run.fontName),
                      "not as many glyphs of the same width as the old font");
    }
    const std::size_t top = cellLinesAtTop(run.alignment, old, font.height, litPerLine);
    return Comparison{comparisonSheet(old, font, top), oldFont.name, newFont.name};
}

void reportLoss(const char* name, const Sheet& sheet, const char* from) {
    char lost[96];
    describeLoss(sheetLoss(sheet), lost, sizeof lost);
    report(name, "%s%s%s", lost, from == nullptr ? "" : " from ", from == nullptr ? "" : from);
}

} // namespace cellfit
