#include "companion/load_font.h"

#include "companion/command_line.h"
#include "companion/font_file.h"
#include "companion/report.h"
#include "companion/stream_names.h"
#include "psf/codepage.h"
#include "quote/quoted_name.h"
#include "unpack/unpack.h"
#include "x11/console_font.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace cellfit {
namespace {

// A headerless font of more bytes than cellfit reads.
[[noreturn]] void refuseTooBig(const char* name) {
    reportFailure(name, "too big for a font (%zu bytes or more)", inputCapacity);
}

// Where setfont finds a font by its name, after the name as it is: the current directory,
// then its own; and the endings it tries there, each as it is and with each packing's
// ending, None's first.
constexpr const char* fontDirectories[] = {".", "/usr/share/consolefonts"};
constexpr const char* fontEndings[] = {"", ".psfu", ".psf", ".cp", ".fnt"};
constexpr char lookedFor[] = "no such font here or in /usr/share/consolefonts, as named or with "
                             ".psfu, .psf, .cp or .fnt, and .gz, .bz2, .xz or .zst";

bool isFile(const char* path) {
    struct stat file {};
    return stat(path, &file) == 0 && S_ISREG(file.st_mode);
}

// The first file `name` is found as in the directory of `directoryLength` bytes at
// `directory`, into `foundPath`.
bool findIn(const char* directory, std::size_t directoryLength, const char* name,
            char (&foundPath)[sizeof FontBuffer{}.foundPath]) {
    const int shownLength = directoryLength < PATH_MAX ? static_cast<int>(directoryLength) : 0;
    for (const char* ending : fontEndings) {
        for (std::size_t packing = 0; packing < packingCount; ++packing) {
            const char* packed = packingEnding(static_cast<Packing>(packing));
            const int length = std::snprintf(foundPath, sizeof foundPath, "%.*s/%s%s%s",
                                             shownLength, directory, name, ending, packed);
            if (length > 0 && static_cast<std::size_t>(length) < sizeof foundPath &&
                isFile(foundPath)) {
                return true;
            }
        }
    }
    return false;
}

// Whether setfont finds a relative name below a directory it looks in: it goes down a
// directory entry for each folder the name gives, and "." and ".." are no entries it takes.
bool isSearchable(const char* name) {
    for (const char* part = name;; ++part) {
        const char* end = std::strchr(part, '/');
        const std::size_t length = end == nullptr ? std::strlen(part) : std::size_t(end - part);
        if (length == 0 || (part[0] == '.' && (length == 1 || (length == 2 && part[1] == '.')))) {
            return false;
        }
        if (end == nullptr) {
            return true;
        }
        part = end;
    }
}

// Whether `path` is to be looked for rather than taken as it is: it names nothing, a link to
// nothing or a directory, each of which setfont passes over.
bool isToBeLookedFor(const char* path) {
    struct stat file {};
    if (stat(path, &file) != 0) {
        return errno == ENOENT;
    }
    return S_ISDIR(file.st_mode);
}

// `path` itself, unless it names nothing, a link to nothing or a directory, when it is
// looked for as setfont looks for it: a path from the root with the endings in its own
// directory alone; a relative one in the current directory, then in setfont's own, where one
// found nowhere ends the run, with where it was looked for.
const char* lookUp(const char* path, char (&foundPath)[sizeof FontBuffer{}.foundPath]) {
    if (namesStandardStream(path) || !isToBeLookedFor(path)) {
        return path;
    }
    if (path[0] == '/') {
        const char* name = std::strrchr(path, '/') + 1;
        const bool found = *name != '\0' &&
                           findIn(path, static_cast<std::size_t>(name - 1 - path), name, foundPath);
        return found ? foundPath : path;
    }
    if (!isSearchable(path)) {
        return path;
    }
    const bool found = std::any_of(
        std::begin(fontDirectories), std::end(fontDirectories), [&](const char* directory) {
            return findIn(directory, std::strlen(directory), path, foundPath);
        });
    if (!found) {
        reportFailure(path, "%s", lookedFor);
    }
    return foundPath;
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
        reportFailure(inputName(path), "%s", std::strerror(errno));
    }
    if (problem == FontFileProblem::None && file.size == 0) {
        reportFailure(inputName(path), "empty file, not a font");
    }
    return problem;
}

// The font of a codepage file that `codepageHeight` chooses, taken as a PSF1 font.
LoadedFont takeCodepage(const FontFile& file, const char* name, unsigned codepageHeight) {
    if (codepageHeight == 0) {
        reportFailure(name, "a codepage file of three fonts (8x16, 8x14 and 8x8): choose one "
                            "with -16, -14 or -8");
    }
    LoadedFont font{};
    font.name = name;
    font.psf = codepageFont(file.bytes, codepageHeight);
    font.isPsf = true;
    font.codepageHeight = codepageHeight;
    font.packing = file.packing;
    font.ignoredBytes = file.ignoredBytes;
    font.glyphs = cellsOf(font.psf);
    return font;
}

// The end of the run for a problem the file had, if it had one.
void failOn(FontFileProblem problem, const FontFile& file, const char* name) {
    if (problem != FontFileProblem::None) {
        char reason[128];
        describeFontFileProblem(problem, file, reason, sizeof reason);
        reportFailure(name, "%s", reason);
    }
}

LoadedFont takePsf(const FontFile& file, const char* name) {
    LoadedFont font{};
    const PsfProblem problem = readPsf(file.bytes, file.size, font.psf);
    if (problem != PsfProblem::None) {
        reportFailure(name, "%s", psfProblemReason(problem));
    }
    font.name = name;
    font.isPsf = true;
    font.packing = file.packing;
    font.ignoredBytes = file.ignoredBytes;
    font.glyphs = cellsOf(font.psf);
    return font;
}

// A headerless font: 256 glyphs of one byte a scan line, its height from its size, taken
// as the PSF1 font of those glyphs.
LoadedFont takeHeaderless(const FontFile& file, const char* name) {
    if (file.size > maxInputBytes) {
        refuseTooBig(name);
    }
    LoadedFont font{};
    font.name = name;
    font.packing = file.packing;
    font.ignoredBytes = file.ignoredBytes;
    font.psf = headerlessFont(file.bytes, static_cast<std::size_t>(heightFromSize(file.size)));
    font.glyphs = cellsOf(font.psf);
    return font;
}

bool isXFont(const FontFile& file) {
    return hasBdfMagic(file.bytes, file.size) || hasPcfMagic(file.bytes, file.size);
}

// The forms a font file's bytes may take, each told from them in formOf alone.
enum class FontForm : unsigned char { Psf, Codepage, X, Headerless };

// How a file of no other form is taken: any such as a headerless font (cellfit-sheet draws
// what cellfit reads), or only one setfont loads as one, which is otherwise no PSF font.
enum class Headerless : unsigned char { Any, AsSetfont };

// The most lines a headerless font setfont loads has, and the bytes of each of them.
constexpr std::size_t headerlessRowBytes = glyphCount;
constexpr std::size_t maxHeaderlessHeight = 32;

FontForm formOf(const FontFile& file, Headerless headerless) {
    if (isCodepageFile(file.bytes, file.size)) {
        return FontForm::Codepage;
    }
    if (isXFont(file)) {
        return FontForm::X;
    }
    if (hasPsfMagic(file.bytes, file.size)) {
        return FontForm::Psf;
    }
    // setfont refuses a size of no whole rows ("Bad input file size")
    const bool asSetfont = file.size % headerlessRowBytes == 0 &&
                           file.size <= maxHeaderlessHeight * headerlessRowBytes;
    return headerless == Headerless::Any || asSetfont ? FontForm::Headerless : FontForm::Psf;
}

// The end of the run for a font whose glyphs the X font cannot be made.
[[noreturn]] void failToChoose(XChoiceProblem problem, const XFont& x, const char* name,
                               const LoadedFont* like) {
    char shown[quotedNameBytes];
    switch (problem) {
    case XChoiceProblem::NeedsLike:
        usageError("%s: an X font of codes past 255 (%s): choose its glyphs with --like "
                   "CONSOLEFONT",
                   shownName(name, shown, sizeof shown),
                   isUnicodeFont(x) ? "Unicode" : "two bytes");
    case XChoiceProblem::LikeWithoutTable:
        reportFailure(like != nullptr ? like->name : name,
                      "no Unicode table: --like takes a font that has one");
    case XChoiceProblem::TooBig:
        reportFailure(name, "too big a console font to make (over %zu MiB)", maxFontFileMiB);
    case XChoiceProblem::UnknownEncoding:
    case XChoiceProblem::None:
        break;
    }
    reportFailure(name,
                  "an X font in %.*s-%.*s, an encoding this program has no table for (it "
                  "knows ISO10646 and %s)",
                  static_cast<int>(x.registry.size() > 40 ? 40 : x.registry.size()),
                  x.registry.data(),
                  static_cast<int>(x.encoding.size() > 40 ? 40 : x.encoding.size()),
                  x.encoding.data(), knownOneByteEncodings);
}

// An X font, BDF or PCF, made a PSF2 font in `buffer`: like `like`, or in its own order.
LoadedFont takeX(const FontFile& file, const char* name, FontBuffer& buffer,
                 const LoadedFont* like) {
    XFont x{};
    const bool bdf = hasBdfMagic(file.bytes, file.size);
    const XProblem problem = bdf ? readBdf(file.bytes, file.size, buffer.xGlyphs, x)
                                 : readPcf(file.bytes, file.size, buffer.xGlyphs, x);
    if (problem != XProblem::None) {
        char reason[192];
        describeXProblem(problem, x, reason, sizeof reason);
        reportFailure(name, "%s", reason);
    }
    XConsoleFont made{};
    const XChoiceProblem choice = makeConsoleFont(x, like == nullptr ? nullptr : &like->psf,
                                                  buffer.madePsf, sizeof buffer.madePsf, made);
    if (choice != XChoiceProblem::None) {
        failToChoose(choice, x, name, like);
    }
    LoadedFont font{};
    if (readPsf(buffer.madePsf, made.bytes, font.psf) != PsfProblem::None) {
        reportFailure(name, "made a console font that does not read back");
    }
    font.name = name;
    font.isPsf = true;
    font.packing = file.packing;
    font.ignoredBytes = file.ignoredBytes;
    font.glyphs = cellsOf(font.psf);
    font.x = XOrigin{
        bdf ? "BDF" : "PCF", x.glyphCount, made.blank, like == nullptr ? nullptr : like->name, {}};
    if (!x.registry.empty() || !x.encoding.empty()) {
        (void)std::snprintf(
            font.x.charset, sizeof font.x.charset, "%.*s-%.*s",
            static_cast<int>(x.registry.size() > 30 ? 30 : x.registry.size()), x.registry.data(),
            static_cast<int>(x.encoding.size() > 30 ? 30 : x.encoding.size()), x.encoding.data());
    }
    return font;
}

// The font read, taken as the form it was told to be.
LoadedFont takeFont(FontForm form, const FontFile& file, const char* name, unsigned codepageHeight,
                    FontBuffer& buffer, const LoadedFont* like) {
    switch (form) {
    case FontForm::Codepage:
        return takeCodepage(file, name, codepageHeight);
    case FontForm::X:
        return takeX(file, name, buffer, like);
    case FontForm::Headerless:
        return takeHeaderless(file, name);
    case FontForm::Psf:
        break;
    }
    return takePsf(file, name);
}

} // namespace

const LoadedFont* loadLikeFont(const char* typed, FontBuffer& buffer, LoadedFont& like) {
    if (typed == nullptr) {
        return nullptr;
    }
    const char* path = lookUp(typed, buffer.foundPath);
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readOrFail(path, buffer, file);
    failOn(problem, file, name);
    if (isCodepageFile(file.bytes, file.size) || isXFont(file)) {
        reportFailure(name, "no console font with a Unicode table, which --like takes");
    }
    like = takePsf(file, name);
    if (!like.psf.hasTable) {
        reportFailure(name, "no Unicode table: --like takes a font that has one");
    }
    return &like;
}

// "PCF font, 1325 glyphs of 8x16 in ISO10646-1, gzipped: made 512 glyphs like
// 'Uni2-Terminus16', 3 of them blank, with its Unicode table", or "... made 256 glyphs in its
// order, 33 of them blank, with a Unicode table from its encoding".
void reportXFont(const LoadedFont& font, const char* packed) {
    const XOrigin& x = font.x;
    char made[quotedNameBytes + 32];
    if (x.like != nullptr) {
        char shown[quotedNameBytes];
        (void)std::snprintf(made, sizeof made, "like %s", shownName(x.like, shown, sizeof shown));
    } else {
        (void)std::snprintf(made, sizeof made, "in its order");
    }
    const char* table = x.like != nullptr   ? ", with its Unicode table"
                        : font.psf.hasTable ? ", with a Unicode table from its encoding"
                                            : ", no Unicode table";
    report(font.name,
           "%s font, %zu glyph%s of %zux%zu%s%s%s: made %zu glyph%s %s, %zu of them "
           "blank%s",
           x.form, x.glyphs, x.glyphs == 1 ? "" : "s", font.psf.width, font.psf.height,
           x.charset[0] != '\0' ? " in " : "", x.charset, packed, font.psf.glyphs,
           font.psf.glyphs == 1 ? "" : "s", made, x.blank, table);
}

void warnOfIgnoredBytes(const LoadedFont& font) {
    if (font.ignoredBytes != 0) {
        warn(font.name, "%zu byte%s after the end of the %s data ignored", font.ignoredBytes,
             font.ignoredBytes == 1 ? "" : "s", packingName(font.packing));
    }
}

LoadedFont loadPsfFont(const char* typed, unsigned codepageHeight, FontBuffer& buffer,
                       const LoadedFont* like) {
    const char* path = lookUp(typed, buffer.foundPath);
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readOrFail(path, buffer, file);
    failOn(problem, file, name);
    return takeFont(formOf(file, Headerless::AsSetfont), file, name, codepageHeight, buffer, like);
}

LoadedFont loadAnyFont(const char* typed, unsigned codepageHeight, FontBuffer& buffer,
                       const LoadedFont* like) {
    const char* path = lookUp(typed, buffer.foundPath);
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readOrFail(path, buffer, file);
    const FontForm form = formOf(file, Headerless::Any);
    if (problem == FontFileProblem::TooBig && file.packing == Packing::None &&
        form == FontForm::Headerless) {
        refuseTooBig(name); // read as a headerless font, as it would be
    }
    failOn(problem, file, name);
    return takeFont(form, file, name, codepageHeight, buffer, like);
}

} // namespace cellfit
