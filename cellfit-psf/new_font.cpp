#include "cellfit-psf/new_font.h"

#include "companion/report.h"
#include "font/alignment.h"
#include "psf/line_drawing.h"
#include "psf/psf_font.h"

#include <cstdio>

namespace cellfit {
namespace {

// The new font, `size` bytes in buffers.newFont, packed as `packing` into
// buffers.packedFont; each refusal ends the run.
ByteSpan packFont(const OutputTarget& target, const LoadedFont& font, std::size_t size,
                  PsfBuffers& buffers) {
    const Packing packing = target.packing;
    std::size_t packedSize = 0;
    switch (pack(packing, buffers.newFont, size, buffers.packedFont, sizeof buffers.packedFont,
                 packedSize)) {
    case PackResult::Done:
        break;
    case PackResult::TooBig:
        reportFailure(font.name, "the new font would be bigger than %zu MiB packed", maxOutputMiB);
    case PackResult::NoLibrary:
        reportFailure(target.name, "named for %s, and %s, which packs it, cannot be loaded",
                      packingName(packing), libraryOf(packing));
    case PackResult::Failed:
        reportFailure(target.name, "cannot be packed");
    }
    if (packedSize > maxOutputBytes) {
        reportFailure(font.name, "the new font would be bigger than %zu MiB packed", maxOutputMiB);
    }
    return ByteSpan{buffers.packedFont, packedSize};
}

} // namespace

NewFont makeFont(const PsfOptions& options, const OutputTarget& target, const LoadedFont& font,
                 std::size_t height, PsfBuffers& buffers) {
    const std::size_t size = psfBytes(font.psf, height);
    if (size > maxOutputBytes) {
        reportFailure(font.name, "the new font would be bigger than %zu MiB", maxOutputMiB);
    }
    NewFont made{
        .bytes = ByteSpan{buffers.newFont, size},
        .height = height,
        .top = cellLinesAtTop(options.alignment, font.glyphs, height, buffers.litPerLine),
        .packing = target.packing,
        .extended = 0,
    };
    writePsf(font.psf, height, made.top, buffers.newFont);
    if (options.extend) {
        made.extended = extendLineDrawing(font.psf, drawingLayoutOf(font.psf), height, made.top,
                                          buffers.newFont + font.psf.headerBytes);
    }
    if (made.packing != Packing::None) {
        made.bytes = packFont(target, font, size, buffers);
    }
    return made;
}

} // namespace cellfit
