#include "cellfit-psf/new_font.h"

#include "companion/report.h"
#include "companion/stream_names.h"
#include "psf/line_drawing.h"
#include "psf/psf_font.h"

#include <cstring>

namespace cellfit {
namespace {

bool endsWith(const char* text, const char* ending) {
    const std::size_t length = std::strlen(text);
    const std::size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(text + length - endingLength, ending) == 0;
}

} // namespace

bool packedOutput(const char* outfile) {
    return !namesStandardStream(outfile) && endsWith(outfile, ".gz");
}

NewFont makeFont(const PsfRun& run, const LoadedFont& font, std::size_t newHeight, std::size_t top,
                 PsfBuffers& buffers) {
    const std::size_t size = psfBytes(font.psf, newHeight);
    if (size > maxOutputBytes) {
        reportFailure(font.name, "the new font would be bigger than 4 MiB");
    }
    unsigned char* const newFont = buffers.newFont;
    writePsf(font.psf, newHeight, top, newFont);
    const std::size_t extended =
        run.extend ? extendLineDrawing(font.psf, drawingLayoutOf(font.psf), newHeight, top,
                                       newFont + font.psf.headerBytes)
                   : 0;
    if (!packedOutput(run.outfile)) {
        return NewFont{ByteSpan{newFont, size}, extended};
    }
    const ByteSpan packed{buffers.packedFont, gzipBest(newFont, size, buffers.packedFont)};
    if (packed.count == 0) {
        reportFailure(outputName(run.outfile), "cannot be packed");
    }
    if (packed.count > maxOutputBytes) {
        reportFailure(font.name, "the new font would be bigger than 4 MiB packed");
    }
    return NewFont{packed, extended};
}

} // namespace cellfit
