#include "cellfit-sheet/comparison.h"

#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/picture.h"
#include "companion/cut_text.h"
#include "companion/output.h"
#include "companion/report.h"
#include "companion/run.h"
#include "companion/stream_names.h"
#include "quote/quoted_name.h"

#include <cstdint>
#include <cstdio>

namespace cellfit {
namespace {

GlyphCells oldGlyphs; // the old font's, which a comparison's sheet points to
std::uint32_t litPerLine[maxSheetGlyphHeight];

// How `top` lines the fonts up: "as --align center does" where an alignment does so, else
// "with 3 lines cut at the top".
void describeLining(const Comparison& comparison, std::size_t top, char* text, std::size_t room) {
    const GlyphCells& old = *comparison.sheet.old;
    const GlyphCells& font = comparison.sheet.font;
    const bool shrinks = font.height < old.height;
    const std::size_t change = shrinks ? old.height - font.height : font.height - old.height;
    const char* named = top == 0 ? "top" : (top == change ? "bottom" : nullptr);
    named = named == nullptr && top == change / 2 ? "center" : named;
    if (named != nullptr) {
        (void)std::snprintf(text, room, "as --align %s does", named);
    } else {
        (void)std::snprintf(text, room, "with %zu line%s %s at the top", top, top == 1 ? "" : "s",
                            shrinks ? "cut" : "added");
    }
}

// The end of the run for fonts a comparison cannot hold against each other: of other glyph
// counts, or of other widths, where a new font as many times as wide as the old one is
// told the --scale that compares them.
void refuseUnlike(const char* name, const GlyphCells& old, const GlyphCells& font, Scale scale) {
    const char* oldFont = isIdentity(scale) ? "the old font" : "the old font scaled";
    if (font.glyphs != old.glyphs) {
        reportFailure(name, "%zu glyphs, %s %zu: not the same glyphs", font.glyphs, oldFont,
                      old.glyphs);
    }
    if (font.width == old.width) {
        return;
    }
    const std::size_t across = isIdentity(scale) ? font.width / old.width : 0;
    if (across >= 2 && across <= maxScale && font.width % old.width == 0) {
        reportFailure(name, "%zu wide, %s %zu: --scale %zu holds it against the old font scaled",
                      font.width, oldFont, old.width, across);
    }
    reportFailure(name, "%zu wide, %s %zu: not the same width", font.width, oldFont, old.width);
}

} // namespace

Comparison comparedFonts(const SheetOptions& options) {
    // --scale scales the old font and --redraw redraws it, so that a font cellfit-psf made so
    // is held against the font it was made from
    const LoadedFont oldFont = loadOldDrawable(options.oldFontName, options.codepageHeight,
                                               options.like, options.scale, options.redraw);
    oldGlyphs = oldFont.glyphs;
    const GlyphCells& old = oldGlyphs;
    const LoadedFont newFont = loadDrawable(options.fontName, options.codepageHeight, options.like,
                                            Scale{1, 1}, RedrawCell{0, 0});
    const GlyphCells& font = newFont.glyphs;
    refuseUnlike(newFont.name, old, font, options.scale);
    const std::size_t best = bestMatchTop(old, font);
    const std::size_t top =
        options.aligned ? cellLinesAtTop(options.alignment, old, font.height, litPerLine) : best;
    return Comparison{.sheet = comparisonSheet(old, font, top),
                      .oldName = oldFont.name,
                      .newName = newFont.name,
                      .linedUpBest = !options.aligned,
                      .top = top,
                      .differing = differingPixels(old, font, top),
                      .bestTop = best,
                      .fewest = differingPixels(old, font, best)};
}

void reportComparison(const char* name, const Comparison& comparison, const char* from) {
    char lost[96];
    describeLoss(sheetLoss(comparison.sheet), lost, sizeof lost);
    char fromName[quotedNameBytes];
    const bool resized = comparison.sheet.font.height != comparison.sheet.old->height;
    char lining[64] = "";
    describeLining(comparison, comparison.top, lining, sizeof lining);
    report(name, "%s%s%s%s%s", lost, from == nullptr ? "" : " from ",
           from == nullptr ? "" : shownName(from, fromName, sizeof fromName),
           comparison.linedUpBest && resized ? ", lined up where the fewest pixels differ: " : "",
           comparison.linedUpBest && resized ? lining : "");
    if (!comparison.linedUpBest && comparison.fewest < comparison.differing) {
        char best[64];
        describeLining(comparison, comparison.bestTop, best, sizeof best);
        warn(name, "lined up %s, %zu pixel%s differ%s; %s, only %zu", lining, comparison.differing,
             comparison.differing == 1 ? "" : "s", comparison.differing == 1 ? "s" : "", best,
             comparison.fewest);
    }
}

// --compare old new sheet.png: the new font over the old one, what it lost in red.
int drawComparison(const SheetOptions& options) {
    const OutputTarget target = outputTarget(options.sheetName);
    refuseTerminal(target);
    const Comparison comparison = comparedFonts(options);
    writePicture(target, options.fontName, comparison.sheet);
    if (!options.quiet) {
        reportComparison(target.name, comparison);
    }
    return finishRun();
}

} // namespace cellfit
