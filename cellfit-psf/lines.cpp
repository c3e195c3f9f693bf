#include "cellfit-psf/lines.h"

#include "cellfit-psf/new_font.h"
#include "companion/cut_text.h"
#include "companion/report.h"
#include "font/alignment.h"
#include "psf/console_rules.h"
#include "psf/line_drawing.h"

#include <cstdio>
#include <cstring>

namespace cellfit {
namespace {

// ", gzipped", ", xz-packed" and so on, for a font that was packed, into `text`.
void describePacking(Packing packing, char* text, std::size_t room) {
    text[0] = '\0';
    if (packing == Packing::Gzip) {
        (void)std::snprintf(text, room, ", gzipped");
    } else if (packing != Packing::None) {
        (void)std::snprintf(text, room, ", %s-packed", packingName(packing));
    }
}

const char* kindOf(const LoadedFont& font) {
    if (font.codepageHeight != 0) {
        return "codepage file's";
    }
    if (!font.isPsf) {
        return "headerless";
    }
    return font.psf.version == PsfVersion::Psf1 ? "PSF1" : "PSF2";
}

// For a font that grows, ", 48 line-drawing glyphs extended" when any were. For one that
// shrinks, ", 2 scan lines dropped at the bottom: 412 lit pixels lost in 37 glyphs", and,
// where the cut was the default one and least-loss would lose fewer pixels, "; --align
// least-loss would lose 40 in 12", or, where those are in more glyphs, "; --align least-loss
// would lose fewer pixels, 40, but in more glyphs, 52".
void describeOutcome(bool aligned, const GlyphCells& glyphs, const NewFont& made,
                     std::uint32_t* litPerLine, char* text, std::size_t room) {
    const std::size_t extended = made.extended;
    const std::size_t newHeight = made.height;
    const std::size_t top = made.top;
    if (extended != 0) {
        (void)std::snprintf(text, room, ", %zu line-drawing glyph%s extended", extended,
                            extended == 1 ? "" : "s");
        return;
    }
    const CellLoss loss = measureLoss(glyphs, newHeight, top);
    describeCut(glyphs, newHeight, top, loss, text, room);
    if (aligned || newHeight >= glyphs.height) {
        return;
    }
    const std::size_t best = cellLinesAtTop(Alignment::LeastLoss, glyphs, newHeight, litPerLine);
    const CellLoss least = best == top ? loss : measureLoss(glyphs, newHeight, best);
    if (least.pixels < loss.pixels) {
        const std::size_t used = std::strlen(text);
        const char* format = least.glyphs > loss.glyphs
                                 ? "; --align least-loss would lose fewer pixels, %zu, but in more "
                                   "glyphs, %zu"
                                 : "; --align least-loss would lose %zu in %zu";
        (void)std::snprintf(text + used, room - used, format, least.pixels, least.glyphs);
    }
}

} // namespace

void reportInput(const LoadedFont& font) {
    const PsfFont& psf = font.psf;
    char packed[24];
    describePacking(font.packing, packed, sizeof packed);
    if (font.x.form != nullptr) {
        reportXFont(font, packed);
        return;
    }
    report(font.name, "%s font, %zu glyph%s of %zux%zu, %s%s", kindOf(font), psf.glyphs,
           psf.glyphs == 1 ? "" : "s", psf.width, psf.height,
           psf.hasTable ? "with a Unicode table" : "no Unicode table", packed);
}

void reportLineDrawing(const LoadedFont& font, unsigned char* scratch, std::size_t room) {
    const DrawingLayout layout = drawingLayoutOf(font.psf);
    if (layout == DrawingLayout::None) {
        report(font.name, "line drawing: none (no Unicode table, and not laid out as the PC "
                          "code page): every glyph is padded blank as it grows");
        return;
    }
    const std::size_t count = countLineDrawing(font.psf, layout, scratch, room);
    report(font.name, "line drawing: %s, %zu glyph%s extended as it grows by a line at each end",
           layout == DrawingLayout::Table ? "by the Unicode table" : "the PC code page's", count,
           count == 1 ? "" : "s");
}

void reportScaled(Scale scale, const LoadedFont& font) {
    if (!isIdentity(scale)) {
        report(font.name, "scaled %zux%zu: %s font, %zu glyph%s of %zux%zu", scale.across,
               scale.down, font.psf.version == PsfVersion::Psf1 ? "PSF1" : "PSF2", font.psf.glyphs,
               font.psf.glyphs == 1 ? "" : "s", font.psf.width, font.psf.height);
    }
}

void reportRedrawn(bool redrawn, const LoadedFont& read, const LoadedFont& font) {
    if (redrawn && (font.psf.width != read.psf.width || font.psf.height != read.psf.height)) {
        report(font.name, "redrawn from %zux%zu: %s font, %zu glyphs of %zux%zu", read.psf.width,
               read.psf.height, font.psf.version == PsfVersion::Psf1 ? "PSF1" : "PSF2",
               font.psf.glyphs, font.psf.width, font.psf.height);
    }
}

void warnForConsole(const char* name, const LoadedFont& font, std::size_t height) {
    ConsoleFinding findings[consoleWarningKinds];
    const int count = checkForConsole(font.psf, height, findings);
    for (int i = 0; i < count; ++i) {
        char text[160];
        describeConsoleFinding(findings[i], text, sizeof text);
        warn(name, "%s", text);
    }
}

void reportOutput(const OutputTarget& target, bool aligned, const LoadedFont& font,
                  const NewFont& made, std::uint32_t* litPerLine) {
    char outcome[224];
    describeOutcome(aligned, font.glyphs, made, litPerLine, outcome, sizeof outcome);
    char packed[24];
    describePacking(made.packing, packed, sizeof packed);
    report(target.name, "written, %zu glyph%s of %zux%zu%s%s", font.psf.glyphs,
           font.psf.glyphs == 1 ? "" : "s", font.psf.width, made.height, packed, outcome);
}

} // namespace cellfit
