// cellfit-sheet: draws a bitmap screen font, headerless or PSF, as a PNG picture.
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
#include "png/png_output.h"
#include "sheet/sheet.h"

#include <cstdint>
#include <cstring>

using namespace cellfit;

namespace {

unsigned char oldGlyphs[maxFontFileBytes]; // the old font's, as the next read reuses its buffer
std::uint32_t litPerLine[maxSheetGlyphHeight];

// The run's arguments, read from the command line.
struct Run {
    bool quiet;
    bool compare;
    Alignment alignment;
    const char* oldFontName; // with --compare
    const char* fontName;
    const char* sheetName;
};

constexpr option longOptions[] = {
    {"align", required_argument, nullptr, 'a'}, {"compare", no_argument, nullptr, 'c'},
    {"quiet", no_argument, nullptr, 'q'},       {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},     {nullptr, 0, nullptr, 0}};

constexpr CommandLine commandLine{
    "usage: cellfit-sheet [-qhV] font sheet.png\n"
    "       cellfit-sheet [-qhV] [-a top|bottom|center|least-loss] --compare old new sheet.png\n",
    "Draws a font, headerless or PSF, gzipped or not, as a PNG picture of its glyphs.\n"
    "A font or the picture may be - for standard input or output. A font name that is no\n"
    "file is looked for as setfont looks for it.\n"
    "\n"
    "  -c, --compare      draw new over old: red for each pixel old has and new lacks,\n"
    "                     pale red for lines new dropped, pale blue for lines it added\n"
    "  -a, --align WHERE  how new was cut or padded from old, as cellfit-psf --align:\n"
    "                     top (the default), bottom, center or least-loss\n"
    "  -q, --quiet        no report line for a comparison; failures are still told\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n"
    "\n"
    "Exit status: 0 when done, 1 when not, 2 for a wrong command line.\n",
    "cellfit-sheet (Cellfit) " CELLFIT_VERSION, ":a:cqhV", longOptions};

Run readArguments(int argc, char* argv[]) {
    Run run{false, false, Alignment::Top, nullptr, nullptr, nullptr};
    bool aligned = false;
    const char* argument = nullptr;
    for (int key = 0; (key = nextOption(commandLine, argc, argv, argument)) != -1;) {
        if (key == 'a') {
            aligned = true;
            run.alignment = readAlignment(argument);
        }
        run.compare = run.compare || key == 'c';
        run.quiet = run.quiet || key == 'q';
    }
    if (aligned && !run.compare) {
        usageError("--align needs --compare: it says how the new font was made from the old");
    }
    if (!run.compare) {
        constexpr const char* names[] = {"font", "sheet.png"};
        char** operands = takeOperands(argc, argv, 2, names);
        run.fontName = operands[0];
        run.sheetName = operands[1];
        return run;
    }
    constexpr const char* names[] = {"old", "new", "sheet.png"};
    char** operands = takeOperands(argc, argv, 3, names);
    run.oldFontName = operands[0];
    run.fontName = operands[1];
    run.sheetName = operands[2];
    if (namesStandardStream(run.oldFontName) && namesStandardStream(run.fontName)) {
        usageError("%s: only one font can come from standard input", run.fontName);
    }
    return run;
}

// The glyphs of the font at `path`, as long as they are within what a picture can hold.
// They stay where they were read, until the next font is loaded.
GlyphCells loadGlyphs(const char* path) {
    const LoadedFont font = loadAnyFont(path);
    if (!drawable(font.glyphs)) {
        fail(font.name, "too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)");
    }
    return font.glyphs;
}

// The old font, kept apart from the buffer the new one is read into.
GlyphCells loadOldGlyphs(const char* path) {
    GlyphCells glyphs = loadGlyphs(path);
    std::memcpy(oldGlyphs, glyphs.bytes, glyphs.glyphs * glyphs.height * glyphs.lineBytes);
    glyphs.bytes = oldGlyphs;
    return glyphs;
}

// The new font drawn over the old one, aligned as the height change was.
Sheet compareFonts(const Run& run, const GlyphCells& old, const GlyphCells& font) {
    if (font.glyphs != old.glyphs || font.width != old.width) {
        fail(inputName(run.fontName), "not as many glyphs of the same width as the old font");
    }
    const std::size_t top = cellLinesAtTop(run.alignment, old, font.height, litPerLine);
    return comparisonSheet(old, font, top);
}

void reportLoss(const Run& run, const Sheet& sheet) {
    char lost[96];
    describeLoss(sheetLoss(sheet), lost, sizeof lost);
    report(outputName(run.sheetName), "%s", lost);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return failedStatus;
    }
    ignoreFileSizeSignal();
    commandName = "cellfit-sheet";
    const Run run = readArguments(argc, argv);
    refuseTerminal(run.sheetName);
    const GlyphCells old = run.compare ? loadOldGlyphs(run.oldFontName) : GlyphCells{};
    const GlyphCells font = loadGlyphs(run.fontName);
    const Sheet sheet = run.compare ? compareFonts(run, old, font) : plainSheet(font);

    // An existing picture is replaced without a question, as a picture is made again at will.
    const bool exists = outputExists(run.sheetName, Replacing::Always, run.fontName);
    PngOutput picture{&sheet, -1, false, 0, {}};
    // From here until the report, no signal may end the run with a file half made.
    holdSignals();
    if (writeTarget(run.sheetName, exists, writePng, &picture) != OutputStep::None) {
        fail(outputName(run.sheetName), pngFailure(picture));
    }
    if (run.compare && !run.quiet) {
        reportLoss(run, sheet);
    }
    releaseSignals();
    return 0;
}
