#include "companion/redraw_font.h"

#include "companion/command_line.h"
#include "companion/height.h"
#include "companion/report.h"
#include "psf/line_drawing.h"
#include "psf/resized_psf.h"

#include <cstdio>
#include <cstring>

namespace cellfit {
namespace {

// The smallest side of a cell a font is redrawn in.
constexpr std::size_t minRedrawSide = 4;

// One kind for each glyph of the largest font a companion reads.
GlyphKind kinds[maxFontFileBytes / minPsfHeight];

// Where a padded or cut axis puts the old pixels: so many added before them, or dropped
// (negative); half the change before them, rounded down.
long centredOffset(std::size_t oldSize, std::size_t newSize) {
    return newSize >= oldSize ? static_cast<long>((newSize - oldSize) / 2)
                              : -static_cast<long>((oldSize - newSize) / 2);
}

long alignedOffset(const LoadedFont& font, const RedrawRequest& request,
                   std::uint32_t* litPerLine) {
    const std::size_t top =
        cellLinesAtTop(request.alignment, font.glyphs, request.cell.height, litPerLine);
    return request.cell.height >= font.glyphs.height ? static_cast<long>(top)
                                                     : -static_cast<long>(top);
}

} // namespace

RedrawCell readRedrawCell(const char* text, std::size_t fontWidth) {
    HeightRequest request{0, 0};
    const HeightProblem problem = parseHeightRequest(text, request);
    const std::size_t width = request.width != 0 ? request.width : fontWidth;
    if (problem == HeightProblem::NotAHeight) {
        reportFailure(text, "not a cell: give WIDTHxHEIGHT, or a height to keep the width");
    }
    if (problem == HeightProblem::OutOfRange || width > maxPsfWidth ||
        (width != 0 && width < minRedrawSide)) {
        reportFailure(text, "a font is redrawn in a cell from %zux%zu to %zux%zu", minRedrawSide,
                      minRedrawSide, maxPsfWidth, maxPsfHeight);
    }
    return RedrawCell{width, request.height};
}

StrokeWeight readStrokeWeight(const char* name) {
    constexpr struct {
        const char* name;
        StrokeWeight weight;
    } weights[] = {{"thin", StrokeWeight::Thin},
                   {"scaled", StrokeWeight::Scaled},
                   {"drawn", StrokeWeight::Drawn}};
    for (const auto& each : weights) {
        if (std::strcmp(name, each.name) == 0) {
            return each.weight;
        }
    }
    argumentError(name, "--weight must be thin, scaled or drawn");
}

LoadedFont redrawFont(const LoadedFont& font, const RedrawRequest& request,
                      std::uint32_t* litPerLine, unsigned char* buffer) {
    const GlyphCells& cells = font.glyphs;
    const RedrawCell cell = request.cell;
    if (cell.width == cells.width && cell.height == cells.height) {
        return font;
    }
    if (cells.width > maxPsfWidth || cells.height > maxPsfHeight) {
        reportFailure(font.name, "a font is redrawn from a cell of at most 64x128");
    }
    const std::size_t size = resizedPsfBytes(font.psf, cell.width, cell.height);
    if (size > maxFontFileBytes) {
        reportFailure(font.name, "the redrawn font would be bigger than %zu MiB", maxFontFileMiB);
    }
    const RedrawAxis across{cells.width, cell.width, centredOffset(cells.width, cell.width),
                            typicalStroke(cells, true)};
    const RedrawAxis down{cells.height, cell.height, alignedOffset(font, request, litPerLine),
                          typicalStroke(cells, false)};
    const bool kindsKnown = request.lineDrawing;
    if (kindsKnown) {
        redrawKinds(font.psf, drawingLayoutOf(font.psf), kinds);
    }
    LoadedFont redrawn = font;
    unsigned char* glyphs = writeResizedPsf(font.psf, cell.width, cell.height, buffer);
    redrawCells(cells, across, down, request.weight, kindsKnown ? kinds : nullptr, glyphs);
    if (kindsKnown) {
        splitRedrawnBlocks(font.psf, drawingLayoutOf(font.psf), cell.width, cell.height, glyphs);
    }
    // what was written reads, or the writer is wrong: the run ends as for any unreadable font
    const PsfProblem problem = readPsf(buffer, size, redrawn.psf);
    if (problem != PsfProblem::None) {
        reportFailure(font.name, "%s", psfProblemReason(problem));
    }
    redrawn.glyphs = cellsOf(redrawn.psf);
    return redrawn;
}

} // namespace cellfit
