#include "sheet/sample_layout.h"

#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/options.h"
#include "cellfit-sheet/terminal.h"
#include "cellfit-sheet/text_output.h"
#include "companion/report.h"
#include "psf/unicode_table.h"
#include "sheet/sheet.h"

#include <cstdint>
#include <cstdio>

namespace cellfit {
namespace {

// A sample's characters, one a cell, and the glyph of each code point of its font.
constexpr std::size_t maxSampleCells = 4096;
std::uint32_t sampleCells[maxSampleCells];
GlyphIndex sampleFontTable;

// "NAME: no glyph for U+4E2D U+6587; drawn blank", when the font lacked any, and
// "NAME: 3 bytes of the sample are no UTF-8 character; drawn blank", when the text had any.
void reportMissing(const char* name, const SampleMissing& missing) {
    const char* drawn = missing.replaced ? "as its replacement glyph" : "blank";
    if (missing.notUtf8 != 0) {
        report(name, "%zu %s of the sample %s no UTF-8 character; drawn %s", missing.notUtf8,
               missing.notUtf8 == 1 ? "byte" : "bytes", missing.notUtf8 == 1 ? "is" : "are", drawn);
    }
    if (missing.count == 0) {
        return;
    }
    char codes[96] = "";
    std::size_t used = 0;
    for (std::size_t i = 0; i < missing.count && i < SampleMissing::kept; ++i) {
        used += static_cast<std::size_t>(std::snprintf(
            codes + used, sizeof codes - used, "%sU+%04X", i == 0 ? "" : " ", missing.codes[i]));
    }
    const char* more = missing.count > SampleMissing::kept ? " and more" : "";
    report(name, "no glyph for %s%s; drawn %s", codes, more, drawn);
}

} // namespace

// -t --sample TEXT font: the text drawn in the font, as the console would show it.
int drawSample(const SheetOptions& options) {
    const LoadedFont font = loadDrawable(options.fontName, options.codepageHeight, options.like,
                                         options.scale, options.redraw);
    const Sheet sheet = plainSheet(font.glyphs);
    const std::size_t perRow =
        cellsPerRow(terminalColumns(), sheet.font.width, sheet.font.glyphs, Arrangement::Sample);
    const bool hasTable = font.isPsf && font.psf.hasTable;
    if (hasTable) {
        indexGlyphs(font.psf, sampleFontTable);
    }
    SampleMissing missing{};
    const std::size_t cells =
        layOutSample(hasTable ? &sampleFontTable : nullptr, font.glyphs.glyphs, options.sample,
                     perRow, sampleCells, maxSampleCells, missing);
    const TextLayout layout{.sheet = &sheet,
                            .glyphs = sampleCells,
                            .cells = cells,
                            .perRow = perRow,
                            .arrangement = Arrangement::Sample,
                            .colour = false};
    writeTextLayout(layout, font.name);
    reportMissing(font.name, missing);
    return 0;
}

} // namespace cellfit
