#include "companion/load_font.h"

#include "companion/font_file.h"
#include "companion/report.h"

#include <cerrno>
#include <cstring>

namespace cellfit {
namespace {

constexpr char tooBigForAFont[] = "too big for a font (8448 bytes or more)";

// The file read whole and unpacked; a file that cannot be read ends the run.
FontFileProblem readOrFail(const char* path, FontFile& file) {
    const FontFileProblem problem = readFontFile(path, file);
    if (problem == FontFileProblem::CannotRead) {
        fail(inputName(path), std::strerror(errno));
    }
    return problem;
}

LoadedFont takePsf(const FontFile& file, const char* name) {
    LoadedFont font{};
    const PsfProblem problem = readPsf(file.bytes, file.size, font.psf);
    if (problem != PsfProblem::None) {
        fail(name, describe(problem));
    }
    font.isPsf = true;
    font.gzipped = file.gzipped;
    font.glyphs = cellsOf(font.psf);
    return font;
}

// A headerless font: 256 glyphs of one byte a scan line, its height from its size.
LoadedFont takeHeaderless(const FontFile& file, const char* name) {
    if (file.size == 0) {
        fail(name, "empty file, not a font");
    }
    if (file.size > maxInputBytes) {
        fail(name, tooBigForAFont);
    }
    LoadedFont font{};
    font.gzipped = file.gzipped;
    font.glyphs = GlyphCells{file.bytes, glyphCount, 8, 1,
                             static_cast<std::size_t>(heightFromSize(file.size))};
    return font;
}

} // namespace

LoadedFont loadPsfFont(const char* path) {
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readOrFail(path, file);
    if (problem != FontFileProblem::None) {
        fail(name, describe(problem));
    }
    return takePsf(file, name);
}

LoadedFont loadAnyFont(const char* path) {
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readOrFail(path, file);
    const bool psf = hasPsfMagic(file.bytes, file.size);
    if (problem == FontFileProblem::TooBig && !file.gzipped && !psf) {
        fail(name, tooBigForAFont); // read as a headerless font, as it would be
    }
    if (problem != FontFileProblem::None) {
        fail(name, describe(problem));
    }
    return psf ? takePsf(file, name) : takeHeaderless(file, name);
}

} // namespace cellfit
