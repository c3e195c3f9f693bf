// cellfit-psf: changes the character height of a PSF font, the Linux console's own kind.
#include "companion/command_line.h"
#include "companion/cut_text.h"
#include "companion/font_file.h"
#include "companion/height.h"
#include "companion/load_font.h"
#include "companion/output.h"
#include "companion/report.h"
#include "companion/run.h"
#include "companion/stream_names.h"
#include "file/failure.h"
#include "font/alignment.h"
#include "gzip/gzip_data.h"
#include "psf/console_rules.h"
#include "psf/line_drawing.h"
#include "psf/psf_font.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace cellfit;

namespace cellfit {
const char* const commandName = "cellfit-psf";
} // namespace cellfit

namespace {

// The new font is held to the bound it is read back with, packed and unpacked.
constexpr std::size_t maxOutputBytes = maxFontFileBytes;

FontBuffer fontBuffer;
unsigned char newFont[maxOutputBytes];
unsigned char packedFont[gzipBound(maxOutputBytes)];
std::uint32_t litPerLine[maxFontFileBytes]; // a font's height is below its size

// The run's arguments, read from the command line.
struct Run {
    bool quiet;
    bool force;
    bool info;
    bool aligned;            // --align was given
    bool extend;             // line drawing extended as the font grows
    unsigned codepageHeight; // -8, -14 or -16: the font of a codepage file to take
    Alignment alignment;
    const char* infile;
    const char* outfile;
    const char* heightText;
};

// The key of an option that has only its long name.
constexpr int noExtendKey = 256;

constexpr option longOptions[] = {
    {"align", required_argument, nullptr, 'a'}, {"force", no_argument, nullptr, 'f'},
    {"info", no_argument, nullptr, 'i'},        {"no-extend", no_argument, nullptr, noExtendKey},
    {"quiet", no_argument, nullptr, 'q'},       {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},     {nullptr, 0, nullptr, 0}};

constexpr CommandLine commandLine{
    "usage: cellfit-psf [-fqhV] [-a top|bottom|center|least-loss] [--no-extend]\n"
    "                   [-8|-14|-16] infile outfile height\n"
    "       cellfit-psf [-q] [-8|-14|-16] -i font\n",
    "Changes the height of a PSF font to 4 to 32 scan lines. It may be packed by\n"
    "gzip, bzip2, xz or zstd. infile or outfile may be - for standard input or\n"
    "output; an outfile named .gz is gzipped. A font name that is no file is\n"
    "looked for as setfont looks for it, here and in /usr/share/consolefonts.\n"
    "height is 4 to 32, or WIDTHxHEIGHT with the font's own width.\n"
    "\n"
    "  -a, --align WHERE  the scan lines to keep or pad, the same for every glyph:\n"
    "                       top (the default): cut or pad at the bottom\n"
    "                       bottom: cut or pad at the top\n"
    "                       center: half at the top (rounded down), the rest below\n"
    "                       least-loss: the cut that loses the fewest lit pixels\n"
    "  -8, -14, -16       of a codepage file's three fonts, take the one of this\n"
    "                     height; it is written as a PSF1 font\n"
    "  -f, --force        replace an existing outfile without asking\n"
    "  -i, --info         describe the font and what the console will make of it;\n"
    "                     nothing is written\n"
    "      --no-extend    pad line-drawing and block glyphs blank too, as every\n"
    "                     other glyph; by default they are extended, so that frames\n"
    "                     still join\n"
    "  -q, --quiet        no report lines and no warnings, but with -i; failures\n"
    "                     are still told\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n"
    "\n"
    "Exit status: 0 when done, 1 when not, 2 for a wrong command line.\n",
    "cellfit-psf (Cellfit) " CELLFIT_VERSION, ":a:fiqhV1468", longOptions};

Run readArguments(int argc, char* argv[]) {
    Run run{false, false, false, false, true, 0, Alignment::Top, nullptr, nullptr, nullptr};
    const char* argument = nullptr;
    for (int key = 0; (key = nextOption(commandLine, argc, argv, argument)) != -1;) {
        if (readCodepageOption(key, argv, run.codepageHeight)) {
            continue;
        }
        if (key == 'a') {
            run.aligned = true;
            run.alignment = readAlignment(argument);
        }
        run.extend = run.extend && key != noExtendKey;
        run.force = run.force || key == 'f';
        run.info = run.info || key == 'i';
        run.quiet = run.quiet || key == 'q';
    }
    if (run.info) {
        if (run.aligned || run.force) {
            usageError("--info writes nothing: --align and --force are of no use with it");
        }
        constexpr const char* names[] = {"font"};
        run.infile = takeOperands(argc, argv, 1, names)[0];
        return run;
    }
    constexpr const char* names[] = {"infile", "outfile", "height"};
    char** operands = takeOperands(argc, argv, 3, names);
    run.infile = operands[0];
    run.outfile = operands[1];
    run.heightText = operands[2];
    return run;
}

// Where -i found the font's line drawing, and how many glyphs a growth would draw anew.
void reportLineDrawing(const LoadedFont& font) {
    const DrawingLayout layout = drawingLayoutOf(font.psf);
    if (layout == DrawingLayout::None) {
        report(font.name, "line drawing: none (no Unicode table, and not laid out as the PC "
                          "code page): every glyph is padded blank as it grows");
        return;
    }
    const std::size_t count = countLineDrawing(font.psf, layout, newFont, sizeof newFont);
    report(font.name, "line drawing: %s, %zu glyph%s extended as it grows",
           layout == DrawingLayout::Table ? "by the Unicode table" : "the PC code page's", count,
           count == 1 ? "" : "s");
}

// ", gzipped", ", xz-packed" and so on, for a font that was packed, into `text`.
void describePacking(Packing packing, char* text, std::size_t room) {
    text[0] = '\0';
    if (packing == Packing::Gzip) {
        (void)std::snprintf(text, room, ", gzipped");
    } else if (packing != Packing::None) {
        (void)std::snprintf(text, room, ", %s-packed", packingName(packing));
    }
}

const char* kindOf(const LoadedFont& font) {
    if (font.codepageHeight != 0) {
        return "codepage file's";
    }
    return font.psf.version == PsfVersion::Psf1 ? "PSF1" : "PSF2";
}

void reportInput(const LoadedFont& font) {
    const PsfFont& psf = font.psf;
    char packed[24];
    describePacking(font.packing, packed, sizeof packed);
    report(font.name, "%s font, %zu glyphs of %zux%zu, %s%s", kindOf(font), psf.glyphs, psf.width,
           psf.height, psf.hasTable ? "with a Unicode table" : "no Unicode table", packed);
}

// What the console or setfont will refuse or change in the new font, one line each.
void warnForConsole(const LoadedFont& font) {
    ConsoleFinding findings[consoleWarningKinds];
    const int count = checkForConsole(font.psf, findings);
    for (int i = 0; i < count; ++i) {
        char text[160];
        describe(findings[i], text, sizeof text);
        warn(font.name, text);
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

// What the new font is, and how many line-drawing glyphs were extended to make it.
struct NewFont {
    ByteSpan bytes;
    std::size_t extended;
};

// The new font, cut or padded with `top` lines at the top, its line drawing extended where
// it grows, and packed when its name asks.
NewFont makeFont(const Run& run, const LoadedFont& font, std::size_t newHeight, std::size_t top) {
    const std::size_t size = psfBytes(font.psf, newHeight);
    if (size > maxOutputBytes) {
        reportFailure(font.name, "the new font would be bigger than 4 MiB");
    }
    writePsf(font.psf, newHeight, top, newFont);
    const std::size_t extended =
        run.extend ? extendLineDrawing(font.psf, drawingLayoutOf(font.psf), newHeight, top,
                                       newFont + font.psf.headerBytes)
                   : 0;
    if (!packedOutput(run.outfile)) {
        return NewFont{ByteSpan{newFont, size}, extended};
    }
    const ByteSpan packed{packedFont, gzipBest(newFont, size, packedFont)};
    if (packed.count == 0) {
        reportFailure(outputName(run.outfile), "cannot be packed");
    }
    if (packed.count > maxOutputBytes) {
        reportFailure(font.name, "the new font would be bigger than 4 MiB packed");
    }
    return NewFont{packed, extended};
}

// For a font that grows, ", 48 line-drawing glyphs extended" when any were. For one that
// shrinks, ", 2 scan lines dropped at the bottom: 412 lit pixels lost in 37 glyphs", and,
// where the cut was the default one and least-loss would lose fewer pixels, "; --align
// least-loss would lose 40 in 12", or, where those are in more glyphs, "; --align least-loss
// would lose fewer pixels, 40, but in more glyphs, 52".
void describeOutcome(const Run& run, const GlyphCells& glyphs, std::size_t newHeight,
                     std::size_t top, std::size_t extended, char* text, std::size_t room) {
    if (extended != 0) {
        (void)std::snprintf(text, room, ", %zu line-drawing glyph%s extended", extended,
                            extended == 1 ? "" : "s");
        return;
    }
    const CellLoss loss = measureLoss(glyphs, newHeight, top);
    describeCut(glyphs, newHeight, top, loss, text, room);
    if (run.aligned || newHeight >= glyphs.height) {
        return;
    }
    const std::size_t best = cellLinesAtTop(Alignment::LeastLoss, glyphs, newHeight, litPerLine);
    const CellLoss least = best == top ? loss : measureLoss(glyphs, newHeight, best);
    if (least.pixels < loss.pixels) {
        const std::size_t used = std::strlen(text);
        const char* format = least.glyphs > loss.glyphs
                                 ? "; --align least-loss would lose fewer pixels, %zu, but in more "
                                   "glyphs, %zu"
                                 : "; --align least-loss would lose %zu in %zu";
        (void)std::snprintf(text + used, room - used, format, least.pixels, least.glyphs);
    }
}

void reportOutput(const Run& run, const LoadedFont& font, std::size_t newHeight, std::size_t top,
                  std::size_t extended) {
    char outcome[224];
    describeOutcome(run, font.glyphs, newHeight, top, extended, outcome, sizeof outcome);
    report(outputName(run.outfile), "written, %zu glyphs of %zux%zu%s%s", font.psf.glyphs,
           font.psf.width, newHeight, packedOutput(run.outfile) ? ", gzipped" : "", outcome);
}

// -i: the font described, where its line drawing is, and what the console will make of it.
int describeFont(const Run& run) {
    const LoadedFont font = loadPsfFont(run.infile, run.codepageHeight, fontBuffer);
    if (!run.quiet) {
        reportInput(font);
        reportLineDrawing(font);
    }
    warnForConsole(font);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    openRun();
    const Run run = readArguments(argc, argv);
    if (run.info) {
        return describeFont(run);
    }
    const HeightRequest height = readHeight(run.heightText);
    refuseTerminal(run.outfile);

    const LoadedFont font = loadPsfFont(run.infile, run.codepageHeight, fontBuffer);
    // A quiet run, one of a batch, says only what went wrong; -i warns all the same.
    if (!run.quiet) {
        reportInput(font);
        warnForConsole(font);
    }
    checkWidth(height, font.psf.width, run.heightText);
    const std::size_t top = cellLinesAtTop(run.alignment, font.glyphs, height.height, litPerLine);
    NewFont made = makeFont(run, font, height.height, top);

    const Replacing replacing = run.force ? Replacing::Always : Replacing::Ask;
    const bool exists = outputExists(run.outfile, replacing, run.infile);
    if (writeHeld(run.outfile, exists, writeByteSpan, &made.bytes) != OutputStep::None) {
        endOnBrokenPipe(errno);
        reportFailure(outputName(run.outfile), std::strerror(errno));
    }
    if (!run.quiet) {
        reportOutput(run, font, height.height, top, made.extended);
    }
    return finishRun();
}
