#include "cellfit-sheet/fonts.h"

#include "companion/report.h"
#include "companion/scale_font.h"
#include "font/redraw.h"
#include "sheet/sheet.h"

#include <cstdint>

namespace cellfit {
namespace {

FontBuffer likeBuffer; // the font of --like
FontBuffer oldBuffer;
FontBuffer newBuffer;                       // the new font of a comparison, or the one font drawn
unsigned char scaledFont[maxFontFileBytes]; // the one font drawn, as --scale draws it
unsigned char scaledOldFont[maxFontFileBytes]; // a comparison's old font, as --scale draws it
std::uint32_t litPerLine[maxSheetGlyphHeight]; // where a redraw's padding is placed

// The font of --like, read once for both fonts of a comparison.
const LoadedFont* likeFont(const char* like) {
    static LoadedFont font{};
    static const LoadedFont* loaded = nullptr;
    if (like != nullptr && loaded == nullptr) {
        loaded = loadLikeFont(like, likeBuffer, font);
    }
    return loaded;
}

// The font at `path`, read into `buffer`, as long as a picture can hold its glyphs.
LoadedFont loadInto(const char* path, unsigned codepageHeight, const char* like,
                    FontBuffer& buffer) {
    const LoadedFont font = loadAnyFont(path, codepageHeight, buffer, likeFont(like));
    if (!drawable(font.glyphs)) {
        reportFailure(font.name, "too large to draw (over %zu glyphs, %zu pixels wide or %zu high)",
                      maxSheetGlyphs, maxSheetGlyphWidth, maxSheetGlyphHeight);
    }
    warnOfIgnoredBytes(font);
    return font;
}

// `font` scaled, or redrawn as cellfit-psf --redraw draws it without options, into `buffer`.
LoadedFont resized(const LoadedFont& font, Scale scale, RedrawCell redraw, unsigned char* buffer) {
    if (redraw.height == 0) {
        return scaleFont(font, scale, buffer);
    }
    const RedrawCell cell{redraw.width != 0 ? redraw.width : font.psf.width, redraw.height};
    return redrawFont(font, RedrawRequest{cell, StrokeWeight::Drawn, Alignment::Top, true},
                      litPerLine, buffer);
}

} // namespace

LoadedFont loadDrawable(const char* path, unsigned codepageHeight, const char* like, Scale scale,
                        RedrawCell redraw) {
    return resized(loadInto(path, codepageHeight, like, newBuffer), scale, redraw, scaledFont);
}

LoadedFont loadOldDrawable(const char* path, unsigned codepageHeight, const char* like, Scale scale,
                           RedrawCell redraw) {
    return resized(loadInto(path, codepageHeight, like, oldBuffer), scale, redraw, scaledOldFont);
}

} // namespace cellfit
