// cellfit-psf: changes the character height of a PSF font, the Linux console's own kind.
#include "app/confirm.h"
#include "app/height_text.h"
#include "companion/command_line.h"
#include "companion/loss_text.h"
#include "file/failure.h"
#include "file/font_file.h"
#include "file/output_file.h"
#include "file/signals.h"
#include "file/standard_streams.h"
#include "font/font_image.h"
#include "gzip/gzip_data.h"
#include "psf/console_rules.h"
#include "psf/psf_font.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace cellfit;

namespace {

// The new font is held to the bound it is read back with, packed and unpacked.
constexpr std::size_t maxOutputBytes = maxFontFileBytes;

unsigned char newFont[maxOutputBytes];
unsigned char packedFont[maxOutputBytes + maxOutputBytes / 256 + 64]; // gzipBound, and more
std::uint32_t litPerLine[maxFontFileBytes]; // a font's height is below its size

// The run's arguments, read from the command line.
struct Run {
    bool quiet;
    bool force;
    Alignment alignment;
    const char* infile;
    const char* outfile;
    const char* heightText;
};

constexpr CommandLine commandLine{
    "usage: cellfit-psf [-fqhV] [-a top|bottom|center|least-loss] infile outfile height\n",
    "Changes the height of a PSF font (gzipped or not) to 4 to 32 scan lines.\n"
    "infile or outfile may be - for standard input or output; an outfile named .gz is\n"
    "gzipped.\n"
    "\n"
    "  -a, --align WHERE  the scan lines to keep or pad, the same for every glyph:\n"
    "                       top (the default): cut or pad at the bottom\n"
    "                       bottom: cut or pad at the top\n"
    "                       center: half at the top (rounded down), the rest below\n"
    "                       least-loss: the cut that loses the fewest lit pixels\n"
    "  -f, --force        replace an existing outfile without asking\n"
    "  -q, --quiet        no report lines; warnings and failures are still told\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n",
    "cellfit-psf (Cellfit) " CELLFIT_VERSION, 'f', "force"};

Run readArguments(int argc, char* argv[]) {
    const Options options = readCommandLine(commandLine, argc, argv);
    if (options.nameCount != 3) {
        usage(commandLine);
    }
    return Run{options.quiet,    options.flag,     options.alignment,
               options.names[0], options.names[1], options.names[2]};
}

bool endsWith(const char* text, const char* ending) {
    const std::size_t length = std::strlen(text);
    const std::size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(text + length - endingLength, ending) == 0;
}

PsfFont loadPsf(const char* infile, bool& gzipped) {
    const char* name = inputName(infile);
    FontFile file{};
    const FontFileProblem problem = readFontFile(infile, file);
    if (problem == FontFileProblem::CannotRead) {
        fail(name, std::strerror(errno));
    }
    if (problem != FontFileProblem::None) {
        fail(name, describe(problem));
    }
    PsfFont font{};
    const PsfProblem psfProblem = readPsf(file.bytes, file.size, font);
    if (psfProblem != PsfProblem::None) {
        fail(name, describe(psfProblem));
    }
    gzipped = file.gzipped;
    return font;
}

void reportInput(const char* name, const PsfFont& font, bool gzipped) {
    (void)std::fprintf(stderr, "cellfit-psf: %s: %s font, %zu glyphs of %zux%zu, %s%s\n", name,
                       font.version == PsfVersion::Psf1 ? "PSF1" : "PSF2", font.glyphs, font.width,
                       font.height, font.hasTable ? "with a Unicode table" : "no Unicode table",
                       gzipped ? ", gzipped" : "");
}

// What the console or setfont will refuse or change in the new font, one line each.
void warnForConsole(const char* name, const PsfFont& font) {
    ConsoleFinding findings[consoleWarningKinds];
    const int count = checkForConsole(font, findings);
    for (int i = 0; i < count; ++i) {
        char text[160];
        describe(findings[i], text, sizeof text);
        (void)std::fprintf(stderr, "cellfit-psf: %s: warning: %s\n", name, text);
    }
}

std::size_t requestedHeight(const char* heightText) {
    const int height = parseHeight(heightText);
    if (height < minNewHeight || height > maxNewHeight) {
        fail(heightText, "new height must be from 4 to 32 scan lines");
    }
    return static_cast<std::size_t>(height);
}

// The existence test: true when `outfile` is there to be replaced, once the user has said
// so or --force has. Anything else than its absence that keeps it from being opened is the
// run's end, with the reason.
bool outputExists(const Run& options) {
    int testHandle = -1;
    const bool exists = testOutput(options.outfile, testHandle);
    if (!exists && errno != ENOENT) {
        fail(options.outfile, std::strerror(errno));
    }
    if (exists && options.force) {
        if (testHandle >= 0) {
            (void)close(testHandle);
        }
    } else if (exists && namesStandardStream(options.infile)) {
        // The font came from standard input, so the answer cannot.
        fail(options.outfile,
             "exists; with the font from standard input, only --force replaces it");
    } else if (exists) {
        confirmOverwrite(options.outfile, testHandle);
    }
    return exists;
}

const char* plural(std::size_t count) {
    return count == 1 ? "" : "s";
}

// ", 2 scan lines dropped at the bottom: 412 lit pixels lost in 37 glyphs" for `font` cut
// to `newHeight` with `top` lines dropped at the top; nothing for a font that does not shrink.
void describeCut(const PsfFont& font, std::size_t newHeight, std::size_t top, char* text,
                 std::size_t room) {
    text[0] = '\0';
    if (newHeight >= font.height) {
        return;
    }
    const std::size_t bottom = font.height - newHeight - top;
    int used = 0;
    if (top == 0 || bottom == 0) {
        const std::size_t lines = top + bottom;
        used = std::snprintf(text, room, ", %zu scan line%s dropped at the %s", lines,
                             plural(lines), top != 0 ? "top" : "bottom");
    } else {
        used =
            std::snprintf(text, room, ", %zu scan line%s dropped at the top and %zu at the bottom",
                          top, plural(top), bottom);
    }
    const CellLoss loss =
        measureLoss(font.glyphTable, font.glyphs, font.lineBytes, font.height, newHeight, top);
    char lost[96];
    describeLoss(loss.pixels, loss.glyphs, lost, sizeof lost);
    const auto rest = static_cast<std::size_t>(used);
    (void)std::snprintf(text + rest, room - rest, ": %s", lost);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return failureStatus;
    }
    ignoreFileSizeSignal();
    commandName = "cellfit-psf";
    const Run options = readArguments(argc, argv);
    const std::size_t newHeight = requestedHeight(options.heightText);
    const char* inName = inputName(options.infile);
    const char* outName = outputName(options.outfile);
    const bool toStandardOutput = namesStandardStream(options.outfile);

    bool gzipped = false;
    const PsfFont font = loadPsf(options.infile, gzipped);
    if (!options.quiet) {
        reportInput(inName, font, gzipped);
    }
    warnForConsole(inName, font);

    const std::size_t size = psfBytes(font, newHeight);
    if (size > maxOutputBytes) {
        fail(inName, "the new font would be bigger than 4 MiB");
    }
    const std::size_t top = cellLinesAtTop(options.alignment, font.glyphTable, font.glyphs,
                                           font.lineBytes, font.height, newHeight, litPerLine);
    writePsf(font, newHeight, top, newFont);
    const bool packOutput = !toStandardOutput && endsWith(options.outfile, ".gz");
    ByteSpan bytes{newFont, size};
    if (packOutput) {
        bytes = ByteSpan{packedFont, gzipBest(newFont, size, packedFont)};
        if (bytes.count == 0) {
            fail(outName, "cannot be packed");
        }
        if (bytes.count > maxOutputBytes) {
            fail(inName, "the new font would be bigger than 4 MiB packed");
        }
    }

    const bool exists = !toStandardOutput && outputExists(options);
    // From here until the report, no signal may end the run with a file half made.
    holdSignals();
    const OutputStep failed = toStandardOutput
                                  ? writeStandardOutput(writeByteSpan, &bytes)
                                  : writeOutput(options.outfile, exists, writeByteSpan, &bytes);
    if (failed != OutputStep::None) {
        fail(outName, std::strerror(errno));
    }
    if (!options.quiet) {
        char lost[160];
        describeCut(font, newHeight, top, lost, sizeof lost);
        (void)std::fprintf(stderr, "cellfit-psf: %s: written, %zu glyphs of %zux%zu%s%s\n", outName,
                           font.glyphs, font.width, newHeight, packOutput ? ", gzipped" : "", lost);
    }
    releaseSignals();
    return 0;
}
