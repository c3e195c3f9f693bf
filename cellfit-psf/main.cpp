// cellfit-psf: changes the character height of a PSF font, the Linux console's own kind.
#include "app/height_text.h"
#include "companion/command_line.h"
#include "companion/cut_text.h"
#include "companion/font_file.h"
#include "companion/load_font.h"
#include "companion/output.h"
#include "companion/report.h"
#include "file/failure.h"
#include "file/signals.h"
#include "file/standard_streams.h"
#include "font/alignment.h"
#include "gzip/gzip_data.h"
#include "psf/console_rules.h"
#include "psf/psf_font.h"

#include <cerrno>
#include <cstring>

using namespace cellfit;

namespace {

// The new font is held to the bound it is read back with, packed and unpacked.
constexpr std::size_t maxOutputBytes = maxFontFileBytes;

unsigned char newFont[maxOutputBytes];
unsigned char packedFont[gzipBound(maxOutputBytes)];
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

std::size_t newHeightOf(const char* heightText) {
    const int height = parseHeight(heightText);
    if (height < minNewHeight || height > maxNewHeight) {
        fail(heightText, "new height must be from 4 to 32 scan lines");
    }
    return static_cast<std::size_t>(height);
}

void reportInput(const char* name, const LoadedFont& font) {
    const PsfFont& psf = font.psf;
    report(name, "%s font, %zu glyphs of %zux%zu, %s%s",
           psf.version == PsfVersion::Psf1 ? "PSF1" : "PSF2", psf.glyphs, psf.width, psf.height,
           psf.hasTable ? "with a Unicode table" : "no Unicode table",
           font.gzipped ? ", gzipped" : "");
}

// What the console or setfont will refuse or change in the new font, one line each.
void warnForConsole(const char* name, const PsfFont& font) {
    ConsoleFinding findings[consoleWarningKinds];
    const int count = checkForConsole(font, findings);
    for (int i = 0; i < count; ++i) {
        char text[160];
        describe(findings[i], text, sizeof text);
        warn(name, text);
    }
}

bool endsWith(const char* text, const char* ending) {
    const std::size_t length = std::strlen(text);
    const std::size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(text + length - endingLength, ending) == 0;
}

bool packedOutput(const char* outfile) {
    return !namesStandardStream(outfile) && endsWith(outfile, ".gz");
}

// The new font, cut or padded with `top` lines at the top, and packed when its name asks.
ByteSpan makeFont(const Run& run, const PsfFont& font, std::size_t newHeight, std::size_t top) {
    const std::size_t size = psfBytes(font, newHeight);
    if (size > maxOutputBytes) {
        fail(inputName(run.infile), "the new font would be bigger than 4 MiB");
    }
    writePsf(font, newHeight, top, newFont);
    if (!packedOutput(run.outfile)) {
        return ByteSpan{newFont, size};
    }
    const ByteSpan packed{packedFont, gzipBest(newFont, size, packedFont)};
    if (packed.count == 0) {
        fail(outputName(run.outfile), "cannot be packed");
    }
    if (packed.count > maxOutputBytes) {
        fail(inputName(run.infile), "the new font would be bigger than 4 MiB packed");
    }
    return packed;
}

void reportOutput(const Run& run, const LoadedFont& font, std::size_t newHeight, std::size_t top) {
    char cut[160];
    describeCut(font.glyphs, newHeight, top, cut, sizeof cut);
    report(outputName(run.outfile), "written, %zu glyphs of %zux%zu%s%s", font.psf.glyphs,
           font.psf.width, newHeight, packedOutput(run.outfile) ? ", gzipped" : "", cut);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return failureStatus;
    }
    ignoreFileSizeSignal();
    commandName = "cellfit-psf";
    const Run run = readArguments(argc, argv);
    const std::size_t newHeight = newHeightOf(run.heightText);

    const LoadedFont font = loadPsfFont(run.infile);
    if (!run.quiet) {
        reportInput(inputName(run.infile), font);
    }
    warnForConsole(inputName(run.infile), font.psf);
    const std::size_t top = cellLinesAtTop(run.alignment, font.glyphs, newHeight, litPerLine);
    ByteSpan bytes = makeFont(run, font.psf, newHeight, top);

    const Replacing replacing = run.force ? Replacing::Always : Replacing::Ask;
    const bool exists = outputExists(run.outfile, replacing, run.infile);
    // From here until the report, no signal may end the run with a file half made.
    holdSignals();
    if (writeTarget(run.outfile, exists, writeByteSpan, &bytes) != OutputStep::None) {
        fail(outputName(run.outfile), std::strerror(errno));
    }
    if (!run.quiet) {
        reportOutput(run, font, newHeight, top);
    }
    releaseSignals();
    return 0;
}
