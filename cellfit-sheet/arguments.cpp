#include "cellfit-sheet/options.h"
#include "companion/command_line.h"
#include "companion/redraw_font.h"
#include "companion/scale_font.h"
#include "companion/stream_names.h"

#include <cstring>

namespace cellfit {
namespace {

// The keys of the options that have only their long names.
constexpr int sampleKey = 256;
constexpr int colourKey = 257;
constexpr int scaleKey = 258;
constexpr int likeKey = 259;
constexpr int redrawKey = 260;

constexpr option longOptions[] = {{"align", required_argument, nullptr, 'a'},
                                  {"color", optional_argument, nullptr, colourKey},
                                  {"compare", no_argument, nullptr, 'c'},
                                  {"quiet", no_argument, nullptr, 'q'},
                                  {"like", required_argument, nullptr, likeKey},
                                  {"redraw", required_argument, nullptr, redrawKey},
                                  {"sample", required_argument, nullptr, sampleKey},
                                  {"scale", required_argument, nullptr, scaleKey},
                                  {"text", no_argument, nullptr, 't'},
                                  {"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};

constexpr CommandLine commandLine{
    "usage: cellfit-sheet [-qhV] [--scale N|XxY|--redraw WxH] font sheet.png\n"
    "       cellfit-sheet [-qhV] [-a top|bottom|center|least-loss]\n"
    "                     [--scale N|XxY|--redraw WxH] --compare old new sheet.png\n"
    "       cellfit-sheet -t [--scale N|XxY|--redraw WxH] [--sample text] font\n"
    "       cellfit-sheet -t [-q] [-a top|bottom|center|least-loss] [--color[=when]]\n"
    "                     [--scale N|XxY|--redraw WxH] --compare old new\n",
    "Draws a font, headerless or PSF, packed or not, as a PNG picture of its\n"
    "glyphs, or as text on standard output. A font or the picture may be - for\n"
    "standard input or output. A font name that is no file is looked for as\n"
    "setfont looks for it, here and in /usr/share/consolefonts. An X11 font, BDF\n"
    "or PCF, is drawn as the console font cellfit-psf makes of it.\n"
    "\n"
    "  -c, --compare      draw new over old: red for each pixel old has and new\n"
    "                     lacks, pale red for lines new dropped, pale blue for\n"
    "                     lines it added\n"
    "  -a, --align WHERE  how new was cut or padded from old, as cellfit-psf\n"
    "                     --align: top, bottom, center or least-loss; without it,\n"
    "                     new is lined up where it differs from old the least\n"
    "  -t, --text         draw with half blocks on standard output, as many glyphs\n"
    "                     to a row as the terminal's width takes\n"
    "      --sample TEXT  draw TEXT in the font instead of every glyph (with --text)\n"
    "      --scale N|XxY  draw the font with every pixel a block N pixels wide and\n"
    "                     high, or X wide and Y high (1 to 8), as cellfit-psf\n"
    "                     --scale writes it; with --compare, the old font\n"
    "      --redraw WxH   draw the font redrawn in a cell of WxH, or of a height\n"
    "                     and its width, as cellfit-psf --redraw writes it; with\n"
    "                     --compare, the old font\n"
    "      --color[=WHEN] what a comparison lost in red: always, never or auto (the\n"
    "                     default: where standard output is a terminal and NO_COLOR\n"
    "                     is not set); without colour, it is drawn with shades\n"
    "      --like FONT    draw an X font made a console font like FONT, as\n"
    "                     cellfit-psf --like makes it\n"
    "  -8, -14, -16       of a codepage file's three fonts, draw the one of this\n"
    "                     height\n"
    "  -q, --quiet        no report line for a comparison; failures are still told\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n"
    "\n"
    "Exit status: 0 when done, 1 when not, 2 for a wrong command line.\n",
    "cellfit-sheet (Cellfit) " CELLFIT_VERSION, ":a:cqthV1468", longOptions};

Colour readColour(const char* when) {
    if (when == nullptr || std::strcmp(when, "always") == 0) {
        return Colour::Always;
    }
    if (std::strcmp(when, "never") == 0) {
        return Colour::Never;
    }
    if (std::strcmp(when, "auto") != 0) {
        argumentError(when, "--color must be always, never or auto");
    }
    return Colour::Auto;
}

// The mode the options ask for.
Mode modeOf(bool text, bool compare, bool sample) {
    if (sample) {
        return Mode::Sample;
    }
    if (text) {
        return compare ? Mode::TextComparison : Mode::Text;
    }
    return compare ? Mode::Comparison : Mode::Picture;
}

} // namespace

SheetOptions readArguments(int argc, char* argv[]) {
    SheetOptions options;
    bool aligned = false;
    bool coloured = false;
    bool compare = false;
    bool text = false;
    const char* argument = nullptr;
    for (int key = 0; (key = nextOption(commandLine, argc, argv, argument)) != -1;) {
        if (readCodepageOption(key, argv, options.codepageHeight)) {
            continue;
        }
        if (key == 'a') {
            aligned = true;
            options.alignment = readAlignment(argument);
        } else if (key == colourKey) {
            coloured = true;
            options.colour = readColour(argument);
        } else if (key == sampleKey) {
            options.sample = argument;
        } else if (key == likeKey) {
            options.like = argument;
        } else if (key == scaleKey) {
            options.scale = readScale(argument);
        } else if (key == redrawKey) {
            options.redraw = readRedrawCell(argument, 0);
        }
        compare = compare || key == 'c';
        options.quiet = options.quiet || key == 'q';
        text = text || key == 't' || key == sampleKey;
    }
    options.aligned = aligned;
    if (options.redraw.height != 0 && !isIdentity(options.scale)) {
        usageError("--redraw draws the font anew from its own pixels: --scale is of no use "
                   "with it");
    }
    if (aligned && !compare) {
        usageError("--align needs --compare: it says how the new font was made from the old");
    }
    if (coloured && !(text && compare)) {
        usageError("--color needs --text and --compare: colour marks what a comparison lost");
    }
    if (options.sample != nullptr && compare) {
        usageError("--sample draws one font: it takes no --compare");
    }
    options.mode = modeOf(text, compare, options.sample != nullptr);
    if (options.sample != nullptr && argc - optind == 2) {
        usageError("--sample draws on the terminal: it takes no sheet.png");
    }
    const int pictureName = text ? 0 : 1;
    if (!compare) {
        constexpr const char* names[] = {"font", "sheet.png"};
        char** operands = takeOperands(argc, argv, 1 + pictureName, names);
        options.fontName = operands[0];
        options.sheetName = text ? nullptr : operands[1];
        return options;
    }
    constexpr const char* names[] = {"old", "new", "sheet.png"};
    char** operands = takeOperands(argc, argv, 2 + pictureName, names);
    options.oldFontName = operands[0];
    options.fontName = operands[1];
    options.sheetName = text ? nullptr : operands[2];
    if (namesStandardStream(options.oldFontName) && namesStandardStream(options.fontName)) {
        usageError("%s: only one font can come from standard input", options.fontName);
    }
    return options;
}

} // namespace cellfit
