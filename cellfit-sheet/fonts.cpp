#include "cellfit-sheet/fonts.h"

#include "companion/report.h"
#include "sheet/sheet.h"

namespace cellfit {
namespace {

FontBuffer oldBuffer;
FontBuffer newBuffer; // the new font of a comparison, or the one font drawn

static_assert(maxSheetGlyphs == 65536 && maxSheetGlyphWidth == 64 && maxSheetGlyphHeight == 256,
              "the failure below states the bounds");

// The font at `path`, read into `buffer`, as long as a picture can hold its glyphs.
LoadedFont loadInto(const char* path, unsigned codepageHeight, FontBuffer& buffer) {
    const LoadedFont font = loadAnyFont(path, codepageHeight, buffer);
    if (!drawable(font.glyphs)) {
        reportFailure(font.name,
                      "too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)");
    }
    warnOfIgnoredBytes(font);
    return font;
}

} // namespace

LoadedFont loadDrawable(const char* path, unsigned codepageHeight) {
    return loadInto(path, codepageHeight, newBuffer);
}

LoadedFont loadOldDrawable(const char* path, unsigned codepageHeight) {
    return loadInto(path, codepageHeight, oldBuffer);
}

} // namespace cellfit
