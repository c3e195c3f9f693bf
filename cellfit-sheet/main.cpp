// cellfit-sheet: draws a bitmap screen font, headerless or PSF, as a PNG picture or as text.
#include "companion/command_line.h"
#include "companion/cut_text.h"
#include "companion/font_file.h"
#include "companion/load_font.h"
#include "companion/output.h"
#include "companion/report.h"
#include "companion/stream_names.h"
#include "file/failure.h"
#include "file/signals.h"
#include "file/standard_streams.h"
#include "file/whole_io.h"
#include "font/alignment.h"
#include "png/png_output.h"
#include "psf/unicode_table.h"
#include "sheet/sheet.h"
#include "sheet/text_sheet.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace cellfit;

namespace cellfit {
const char* const commandName = "cellfit-sheet";
} // namespace cellfit

namespace {

unsigned char oldGlyphs[maxFontFileBytes]; // the old font's, as the next read reuses its buffer
std::uint32_t litPerLine[maxSheetGlyphHeight];

// A sample's characters, one a cell, and the widest terminal drawn for.
constexpr std::size_t maxSampleCells = 4096;
constexpr std::size_t maxColumns = 1024;
std::uint32_t sampleCells[maxSampleCells];
char textLine[maxColumns * 16 + 64];

enum class Colour : unsigned char { Auto, Always, Never };

// The run's arguments, read from the command line.
struct Run {
    bool quiet;
    bool compare;
    bool text;
    Colour colour;
    Alignment alignment;
    const char* sample;      // with --sample
    const char* oldFontName; // with --compare
    const char* fontName;
    const char* sheetName; // for a picture
};

// The keys of the options that have only their long names.
constexpr int sampleKey = 256;
constexpr int colourKey = 257;

constexpr option longOptions[] = {{"align", required_argument, nullptr, 'a'},
                                  {"color", optional_argument, nullptr, colourKey},
                                  {"compare", no_argument, nullptr, 'c'},
                                  {"quiet", no_argument, nullptr, 'q'},
                                  {"sample", required_argument, nullptr, sampleKey},
                                  {"text", no_argument, nullptr, 't'},
                                  {"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};

constexpr CommandLine commandLine{
    "usage: cellfit-sheet [-qhV] font sheet.png\n"
    "       cellfit-sheet [-qhV] [-a top|bottom|center|least-loss] --compare old new sheet.png\n"
    "       cellfit-sheet -t [--sample text] font\n"
    "       cellfit-sheet -t [-q] [-a top|bottom|center|least-loss] [--color[=when]]\n"
    "                     --compare old new\n",
    "Draws a font, headerless or PSF, gzipped or not, as a PNG picture of its glyphs, or as\n"
    "text on standard output. A font or the picture may be - for standard input or output.\n"
    "A font name that is no file is looked for as setfont looks for it.\n"
    "\n"
    "  -c, --compare      draw new over old: red for each pixel old has and new lacks,\n"
    "                     pale red for lines new dropped, pale blue for lines it added\n"
    "  -a, --align WHERE  how new was cut or padded from old, as cellfit-psf --align:\n"
    "                     top (the default), bottom, center or least-loss\n"
    "  -t, --text         draw with half blocks on standard output, as many glyphs to a\n"
    "                     row as the terminal's width takes\n"
    "      --sample TEXT  draw TEXT in the font instead of every glyph (with --text)\n"
    "      --color[=WHEN] what a comparison lost in red: always, never or auto (the\n"
    "                     default: where standard output is a terminal and NO_COLOR is\n"
    "                     not set); without colour, it is drawn with shades\n"
    "  -q, --quiet        no report line for a comparison; failures are still told\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n"
    "\n"
    "Exit status: 0 when done, 1 when not, 2 for a wrong command line.\n",
    "cellfit-sheet (Cellfit) " CELLFIT_VERSION, ":a:cqthV", longOptions};

Colour readColour(const char* when) {
    if (when == nullptr || std::strcmp(when, "always") == 0) {
        return Colour::Always;
    }
    if (std::strcmp(when, "never") == 0) {
        return Colour::Never;
    }
    if (std::strcmp(when, "auto") != 0) {
        usageError("%s: --color must be always, never or auto", when);
    }
    return Colour::Auto;
}

Run readArguments(int argc, char* argv[]) {
    Run run{false, false, false, Colour::Auto, Alignment::Top, nullptr, nullptr, nullptr, nullptr};
    bool aligned = false;
    bool coloured = false;
    const char* argument = nullptr;
    for (int key = 0; (key = nextOption(commandLine, argc, argv, argument)) != -1;) {
        if (key == 'a') {
            aligned = true;
            run.alignment = readAlignment(argument);
        } else if (key == colourKey) {
            coloured = true;
            run.colour = readColour(argument);
        } else if (key == sampleKey) {
            run.sample = argument;
        }
        run.compare = run.compare || key == 'c';
        run.quiet = run.quiet || key == 'q';
        run.text = run.text || key == 't' || key == sampleKey;
    }
    if (aligned && !run.compare) {
        usageError("--align needs --compare: it says how the new font was made from the old");
    }
    if (coloured && !(run.text && run.compare)) {
        usageError("--color needs --text and --compare: colour marks what a comparison lost");
    }
    if (run.sample != nullptr && run.compare) {
        usageError("--sample draws one font: it takes no --compare");
    }
    const int pictureName = run.text ? 0 : 1;
    if (!run.compare) {
        constexpr const char* names[] = {"font", "sheet.png"};
        char** operands = takeOperands(argc, argv, 1 + pictureName, names);
        run.fontName = operands[0];
        run.sheetName = run.text ? nullptr : operands[1];
        return run;
    }
    constexpr const char* names[] = {"old", "new", "sheet.png"};
    char** operands = takeOperands(argc, argv, 2 + pictureName, names);
    run.oldFontName = operands[0];
    run.fontName = operands[1];
    run.sheetName = run.text ? nullptr : operands[2];
    if (namesStandardStream(run.oldFontName) && namesStandardStream(run.fontName)) {
        usageError("%s: only one font can come from standard input", run.fontName);
    }
    return run;
}

// The font at `path`, as long as its glyphs are within what a picture can hold. They stay
// where they were read, until the next font is loaded.
LoadedFont loadDrawable(const char* path) {
    const LoadedFont font = loadAnyFont(path);
    if (!drawable(font.glyphs)) {
        reportFailure(font.name,
                      "too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)");
    }
    return font;
}

// The old font's glyphs, kept apart from the buffer the new one is read into.
GlyphCells loadOldGlyphs(const char* path) {
    GlyphCells glyphs = loadDrawable(path).glyphs;
    std::memcpy(oldGlyphs, glyphs.bytes, glyphs.glyphs * glyphs.height * glyphs.lineBytes);
    glyphs.bytes = oldGlyphs;
    return glyphs;
}

// The new font drawn over the old one, aligned as the height change was.
Sheet compareFonts(const Run& run, const GlyphCells& old, const GlyphCells& font) {
    if (font.glyphs != old.glyphs || font.width != old.width) {
        reportFailure(inputName(run.fontName),
                      "not as many glyphs of the same width as the old font");
    }
    const std::size_t top = cellLinesAtTop(run.alignment, old, font.height, litPerLine);
    return comparisonSheet(old, font, top);
}

void reportLoss(const char* name, const Sheet& sheet) {
    char lost[96];
    describeLoss(sheetLoss(sheet), lost, sizeof lost);
    report(name, "%s", lost);
}

// The terminal's width in characters: its own, or COLUMNS, or 80.
std::size_t terminalColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col < maxColumns ? size.ws_col : maxColumns;
    }
    const char* columns = std::getenv("COLUMNS");
    const long fromEnvironment = columns == nullptr ? 0 : std::strtol(columns, nullptr, 10);
    if (fromEnvironment > 0) {
        return static_cast<std::size_t>(fromEnvironment) < maxColumns
                   ? static_cast<std::size_t>(fromEnvironment)
                   : maxColumns;
    }
    return 80;
}

bool colourWanted(Colour colour) {
    if (colour != Colour::Auto) {
        return colour == Colour::Always;
    }
    const char* noColour = std::getenv("NO_COLOR");
    return isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || noColour[0] == '\0');
}

// The code point of the UTF-8 character at `at`, which is moved past it; U+FFFD for bytes
// that are none.
std::uint32_t nextCharacter(const unsigned char*& at) {
    const unsigned lead = *at++;
    const int continuations = lead < 0x80   ? 0
                              : lead < 0xC2 ? -1
                              : lead < 0xE0 ? 1
                              : lead < 0xF0 ? 2
                              : lead < 0xF5 ? 3
                                            : -1;
    if (continuations < 0) {
        return 0xFFFD;
    }
    std::uint32_t code =
        continuations == 0 ? lead : lead & (0x3FU >> static_cast<unsigned>(continuations));
    for (int i = 0; i < continuations; ++i, ++at) {
        if ((*at & 0xC0U) != 0x80U) {
            return 0xFFFD;
        }
        code = code << 6U | (*at & 0x3FU);
    }
    return code;
}

// What a sample could not draw: the first few characters the font lacks, how many, and
// whether the font's replacement glyph stood in for them.
struct Missing {
    std::uint32_t codes[8];
    std::size_t count;
    bool replaced;
};

void noteMissing(Missing& missing, std::uint32_t code) {
    for (std::size_t i = 0; i < missing.count && i < 8; ++i) {
        if (missing.codes[i] == code) {
            return;
        }
    }
    if (missing.count < 8) {
        missing.codes[missing.count] = code;
    }
    ++missing.count;
}

// The glyph of each character of `text`: through the font's Unicode table where it has
// one, byte for byte otherwise; a line end fills the rest of the row with blank cells.
std::size_t sampleGlyphs(const LoadedFont& font, const char* text, std::size_t perRow,
                         Missing& missing) {
    std::size_t replacement = 0;
    const bool hasTable = font.isPsf && font.psf.hasTable;
    const bool replaces = hasTable && glyphOfCode(font.psf, 0xFFFD, replacement);
    missing.replaced = replaces;
    std::size_t cells = 0;
    bool lineEnded = true; // at the start of a row that a line end began
    const auto* at = reinterpret_cast<const unsigned char*>(text); // NOLINT: text's bytes
    while (*at != '\0' && cells < maxSampleCells) {
        if (*at == '\n') {
            // a line end ends its row, which may be full already, or begins an empty one
            ++at;
            if (cells % perRow != 0 || lineEnded) {
                do {
                    sampleCells[cells++] = blankCell;
                } while (cells % perRow != 0 && cells < maxSampleCells);
            }
            lineEnded = true;
            continue;
        }
        lineEnded = false;
        const std::uint32_t code = hasTable ? nextCharacter(at) : *at++;
        std::size_t glyph = code;
        const bool found =
            hasTable ? glyphOfCode(font.psf, code, glyph) : glyph < font.glyphs.glyphs;
        if (!found) {
            noteMissing(missing, code);
            glyph = replaces ? replacement : blankCell;
        }
        sampleCells[cells++] = static_cast<std::uint32_t>(glyph);
    }
    return cells;
}

void reportMissing(const char* name, const Missing& missing) {
    if (missing.count == 0) {
        return;
    }
    char codes[96] = "";
    std::size_t used = 0;
    for (std::size_t i = 0; i < missing.count && i < 8; ++i) {
        used += static_cast<std::size_t>(std::snprintf(
            codes + used, sizeof codes - used, "%sU+%04X", i == 0 ? "" : " ", missing.codes[i]));
    }
    const char* more = missing.count > 8 ? " and more" : "";
    report(name, "no glyph for %s%s; drawn %s", codes, more,
           missing.replaced ? "as its replacement glyph" : "blank");
}

void writeText(const TextLayout& layout) {
    for (std::size_t line = 0; line < textLines(layout); ++line) {
        const std::size_t length = drawTextLine(layout, line, textLine);
        if (!writeAll(STDOUT_FILENO, textLine, length)) {
            reportFailure("standard output", std::strerror(errno));
        }
    }
}

// The font, or the comparison, drawn as text on standard output.
void drawAsText(const Run& run, const LoadedFont& font, const Sheet& sheet) {
    const std::size_t columns = terminalColumns();
    const bool grid = run.sample == nullptr;
    const std::size_t perRow = cellsPerRow(columns, sheet.font.width, grid);
    TextLayout layout{&sheet, nullptr, sheet.font.glyphs,
                      perRow, grid,    run.compare && colourWanted(run.colour)};
    Missing missing{{}, 0, false};
    if (!grid) {
        layout.glyphs = sampleCells;
        layout.cells = sampleGlyphs(font, run.sample, perRow, missing);
    }
    if (textLineBytes(layout) > sizeof textLine) {
        reportFailure(font.name, "too wide to draw as text");
    }
    writeText(layout);
    reportMissing(font.name, missing);
    if (run.compare && !run.quiet) {
        reportLoss("standard output", sheet);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return companionFailureStatus;
    }
    ignoreFileSizeSignal();
    const Run run = readArguments(argc, argv);
    if (!run.text) {
        refuseTerminal(run.sheetName);
    }
    const GlyphCells old = run.compare ? loadOldGlyphs(run.oldFontName) : GlyphCells{};
    const LoadedFont font = loadDrawable(run.fontName);
    const Sheet sheet = run.compare ? compareFonts(run, old, font.glyphs) : plainSheet(font.glyphs);
    if (run.text) {
        drawAsText(run, font, sheet);
        return 0;
    }

    // An existing picture is replaced without a question, as a picture is made again at will.
    const bool exists = outputExists(run.sheetName, Replacing::Always, run.fontName);
    PngOutput picture{&sheet, -1, false, 0, {}};
    // From here until the report, no signal may end the run with a file half made.
    holdSignals();
    if (writeTarget(run.sheetName, exists, writePng, &picture) != OutputStep::None) {
        reportFailure(outputName(run.sheetName), pngFailure(picture));
    }
    if (run.compare && !run.quiet) {
        reportLoss(outputName(run.sheetName), sheet);
    }
    releaseSignals();
    return 0;
}
