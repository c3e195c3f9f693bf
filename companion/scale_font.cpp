#include "companion/scale_font.h"

#include "companion/command_line.h"
#include "companion/decimal.h"
#include "companion/report.h"
#include "psf/resized_psf.h"

#include <cstdio>

namespace cellfit {
namespace {

// A factor is one digit, 1 to maxScale.
constexpr DecimalRule factor{
    .least = 1, .most = maxScale, .overflow = Overflow::Refuse, .digits = 1};

} // namespace

bool parseScale(const char* text, Scale& scale) {
    const char* at = text;
    if (!readDecimal(at, factor, scale.across)) {
        return false;
    }
    if (*at == '\0') {
        scale.down = scale.across;
        return true;
    }
    return *at++ == 'x' && parseDecimal(at, factor, scale.down);
}

Scale readScale(const char* text) {
    Scale scale{1, 1};
    if (!parseScale(text, scale)) {
        argumentError(text, "--scale must be N or XxY, each from 1 to %zu", maxScale);
    }
    return scale;
}

LoadedFont scaleFont(const LoadedFont& font, Scale scale, unsigned char* buffer) {
    if (isIdentity(scale)) {
        return font;
    }
    const GlyphCells shape = scaledShape(font.glyphs, scale);
    if (shape.width > maxPsfWidth || shape.height > maxPsfHeight) {
        reportFailure(font.name, "scaled by %zux%zu it would be %zux%zu, past %zux%zu",
                      scale.across, scale.down, shape.width, shape.height, maxPsfWidth,
                      maxPsfHeight);
    }
    const std::size_t size = resizedPsfBytes(font.psf, shape.width, shape.height);
    if (size > maxFontFileBytes) {
        reportFailure(font.name, "the scaled font would be bigger than %zu MiB", maxFontFileMiB);
    }
    LoadedFont scaled = font;
    scaleCells(font.glyphs, scale, writeResizedPsf(font.psf, shape.width, shape.height, buffer));
    // what was written reads, or the writer is wrong: the run ends as for any unreadable font
    const PsfProblem problem = readPsf(buffer, size, scaled.psf);
    if (problem != PsfProblem::None) {
        reportFailure(font.name, "%s", psfProblemReason(problem));
    }
    scaled.glyphs = cellsOf(scaled.psf);
    return scaled;
}

} // namespace cellfit
