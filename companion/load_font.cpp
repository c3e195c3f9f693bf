#include "companion/load_font.h"

#include "companion/font_file.h"
#include "companion/report.h"
#include "companion/stream_names.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cellfit {
namespace {

constexpr char tooBigForAFont[] = "too big for a font (8448 bytes or more)";
constexpr char emptyFile[] = "empty file, not a font";
constexpr char codepageFile[] = "a codepage file of three fonts (8x16, 8x14 and 8x8), not one font";

// Where setfont finds a font by its name, the local one first, and the endings it tries.
constexpr const char* fontDirectories[] = {"/usr/local/share/consolefonts",
                                           "/usr/share/consolefonts"};
constexpr const char* fontEndings[] = {".psfu.gz", ".psf.gz", ".psfu", ".psf", ".gz", ""};

bool isFile(const char* path) {
    struct stat file {};
    return stat(path, &file) == 0 && S_ISREG(file.st_mode);
}

// `path` itself, unless it names nothing and is a bare name that a font directory holds.
const char* lookUp(const char* path, char (&foundPath)[sizeof FontBuffer{}.foundPath]) {
    struct stat file {};
    if (namesStandardStream(path) || std::strchr(path, '/') != nullptr || lstat(path, &file) == 0 ||
        errno != ENOENT) {
        return path;
    }
    for (const char* directory : fontDirectories) {
        for (const char* ending : fontEndings) {
            const int length =
                std::snprintf(foundPath, sizeof foundPath, "%s/%s%s", directory, path, ending);
            if (length > 0 && static_cast<std::size_t>(length) < sizeof foundPath &&
                isFile(foundPath)) {
                return foundPath;
            }
        }
    }
    return path;
}

// The file read whole and unpacked; a file that cannot be read, or holds nothing, ends the
// run. A terminal as standard input is refused before it is waited on, as gzip refuses one:
// a font is no text to type.
FontFileProblem readOrFail(const char* path, FontBuffer& buffer, FontFile& file) {
    if (namesStandardStream(path) && isatty(STDIN_FILENO) == 1) {
        reportFailure(inputName(path), "is a terminal; redirect a font into it");
    }
    const FontFileProblem problem = readFontFile(path, buffer, file);
    if (problem == FontFileProblem::CannotRead) {
        reportFailure(inputName(path), std::strerror(errno));
    }
    if (problem == FontFileProblem::None && file.size == 0) {
        reportFailure(inputName(path), emptyFile);
    }
    return problem;
}

LoadedFont takePsf(const FontFile& file, const char* name) {
    LoadedFont font{};
    const PsfProblem problem = readPsf(file.bytes, file.size, font.psf);
    if (problem == PsfProblem::NotPsf && isCodepageFile(file.bytes, file.size)) {
        reportFailure(name, codepageFile);
    }
    if (problem != PsfProblem::None) {
        reportFailure(name, describe(problem));
    }
    font.name = name;
    font.isPsf = true;
    font.gzipped = file.gzipped;
    font.glyphs = cellsOf(font.psf);
    return font;
}

// A headerless font: 256 glyphs of one byte a scan line, its height from its size.
LoadedFont takeHeaderless(const FontFile& file, const char* name) {
    if (isCodepageFile(file.bytes, file.size)) {
        reportFailure(name, codepageFile);
    }
    if (file.size > maxInputBytes) {
        reportFailure(name, tooBigForAFont);
    }
    LoadedFont font{};
    font.name = name;
    font.gzipped = file.gzipped;
    font.glyphs = GlyphCells{file.bytes, glyphCount, 8, 1,
                             static_cast<std::size_t>(heightFromSize(file.size))};
    return font;
}

} // namespace

LoadedFont loadPsfFont(const char* typed, FontBuffer& buffer) {
    const char* path = lookUp(typed, buffer.foundPath);
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readOrFail(path, buffer, file);
    if (problem != FontFileProblem::None) {
        reportFailure(name, describe(problem));
    }
    return takePsf(file, name);
}

LoadedFont loadAnyFont(const char* typed, FontBuffer& buffer) {
    const char* path = lookUp(typed, buffer.foundPath);
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readOrFail(path, buffer, file);
    const bool psf = hasPsfMagic(file.bytes, file.size);
    if (problem == FontFileProblem::TooBig && !file.gzipped && !psf) {
        reportFailure(name, tooBigForAFont); // read as a headerless font, as it would be
    }
    if (problem != FontFileProblem::None) {
        reportFailure(name, describe(problem));
    }
    return psf ? takePsf(file, name) : takeHeaderless(file, name);
}

} // namespace cellfit
