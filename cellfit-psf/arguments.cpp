#include "cellfit-psf/options.h"
#include "companion/command_line.h"
#include "companion/height.h"
#include "companion/redraw_font.h"
#include "companion/scale_font.h"
#include "companion/screen_size.h"

namespace cellfit {
namespace {

// The keys of the options that have only their long names.
constexpr int noExtendKey = 256;
constexpr int scaleKey = 257;
constexpr int screenKey = 258;
constexpr int likeKey = 259;
constexpr int redrawKey = 260;
constexpr int weightKey = 261;

constexpr option longOptions[] = {{"align", required_argument, nullptr, 'a'},
                                  {"force", no_argument, nullptr, 'f'},
                                  {"info", no_argument, nullptr, 'i'},
                                  {"like", required_argument, nullptr, likeKey},
                                  {"no-extend", no_argument, nullptr, noExtendKey},
                                  {"quiet", no_argument, nullptr, 'q'},
                                  {"redraw", no_argument, nullptr, redrawKey},
                                  {"scale", required_argument, nullptr, scaleKey},
                                  {"screen", required_argument, nullptr, screenKey},
                                  {"weight", required_argument, nullptr, weightKey},
                                  {"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};

// The help states the heights.
static_assert(minPsfHeight == 4 && maxPsfHeight == 128, "the texts say 4 to 128 scan lines");

constexpr CommandLine commandLine{
    "usage: cellfit-psf [-fqhV] [-a top|bottom|center|least-loss] [--no-extend]\n"
    "                   [--scale N|XxY] [--like FONT] [-8|-14|-16]\n"
    "                   infile outfile height\n"
    "       cellfit-psf [-fqhV] [-a top|bottom|center|least-loss] [--no-extend]\n"
    "                   [--weight thin|scaled|drawn] [--like FONT] [-8|-14|-16]\n"
    "                   --redraw infile outfile WIDTHxHEIGHT|height\n"
    "       cellfit-psf [-q] [--scale N|XxY] [--screen WxH] [--like FONT]\n"
    "                   [-8|-14|-16] -i font\n",
    "Changes the height of a PSF font, or a headerless one (written as PSF), to 4\n"
    "to 128 scan lines. It may be packed by gzip, bzip2, xz or zstd. infile or\n"
    "outfile may be - for standard input or output; an outfile named .gz, .bz2,\n"
    ".xz or .zst is packed as its name says.\n"
    "A font name that is no file is looked for as setfont looks for it, here and\n"
    "in /usr/share/consolefonts.\n"
    "An X11 font, BDF or PCF, is made a console font: in its own order, with a\n"
    "Unicode table from its encoding, or, with --like, like a console font.\n"
    "height is 4 to 128, or WIDTHxHEIGHT with the font's own width.\n"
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
    "      --like FONT    make an X font a console font like FONT (a PSF font with\n"
    "                     a Unicode table, looked for as infile is): glyph i is\n"
    "                     the X font's glyph of the first code point of FONT's\n"
    "                     glyph i that it has, or blank\n"
    "      --no-extend    pad line-drawing and block glyphs blank too, as every\n"
    "                     other glyph; by default they are extended, so that frames\n"
    "                     still join\n"
    "  -q, --quiet        no report lines and no warnings, but with -i; failures\n"
    "                     are still told\n"
    "      --redraw       draw every glyph anew in a cell of WIDTHxHEIGHT (4x4 to\n"
    "                     64x128), or of the height and the font's width: strokes\n"
    "                     at their scaled places, as thick as a font drawn at that\n"
    "                     size; a growth below 1.3 times is padded, as -a says for\n"
    "                     the height\n"
    "      --scale N|XxY  draw every pixel as a block N pixels wide and high, or X\n"
    "                     wide and Y high (1 to 8), before the height is changed;\n"
    "                     the result is at most 64x128\n"
    "      --screen WxH   with -i: the columns and rows on a screen of so many\n"
    "                     pixels of the sizes the font is installed at, of it at\n"
    "                     each scale, and of the heights that fill the screen,\n"
    "                     with what each cut loses and each font needs; on a\n"
    "                     framebuffer console, its own screen without --screen\n"
    "      --weight W     with --redraw, how thick 1-pixel strokes become: drawn\n"
    "                     (the default): a pixel for every 14 scan lines; thin: 1\n"
    "                     pixel; scaled: as much thicker as the cell is larger\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n"
    "\n"
    "Exit status: 0 when done, 1 when not, 2 for a wrong command line.\n",
    "cellfit-psf (Cellfit) " CELLFIT_VERSION, ":a:fiqhV1468", longOptions};

} // namespace

PsfOptions readArguments(int argc, char* argv[]) {
    PsfOptions options;
    bool screen = false;
    bool weighted = false;
    const char* argument = nullptr;
    for (int key = 0; (key = nextOption(commandLine, argc, argv, argument)) != -1;) {
        if (readCodepageOption(key, argv, options.codepageHeight)) {
            continue;
        }
        if (key == 'a') {
            options.aligned = true;
            options.alignment = readAlignment(argument);
        } else if (key == scaleKey) {
            options.scale = readScale(argument);
        } else if (key == likeKey) {
            options.like = argument;
        } else if (key == weightKey) {
            weighted = true;
            options.weight = readStrokeWeight(argument);
        } else if (key == screenKey) {
            screen = true;
            options.screen = readScreen(argument);
        }
        options.extend = options.extend && key != noExtendKey;
        options.force = options.force || key == 'f';
        options.redraw = options.redraw || key == redrawKey;
        options.info = options.info || key == 'i';
        options.quiet = options.quiet || key == 'q';
    }
    if (options.redraw && !isIdentity(options.scale)) {
        usageError("--redraw draws the font anew from its own pixels: --scale is of no use "
                   "with it");
    }
    if (options.redraw && options.info) {
        usageError("--info writes nothing: --redraw is of no use with it");
    }
    if (weighted && !options.redraw) {
        usageError("--weight needs --redraw: it tells how thick redrawn strokes are");
    }
    if (screen && !options.info) {
        usageError("--screen needs --info: it tells how the font fits a screen");
    }
    if (options.info) {
        if (options.aligned || options.force) {
            usageError("--info writes nothing: --align and --force are of no use with it");
        }
        constexpr const char* names[] = {"font"};
        options.infile = takeOperands(argc, argv, 1, names)[0];
        return options;
    }
    constexpr const char* cell[] = {"infile", "outfile", "cell"};
    constexpr const char* height[] = {"infile", "outfile", "height"};
    const char* const* names = options.redraw ? cell : height;
    char** operands = takeOperands(argc, argv, 3, names);
    options.infile = operands[0];
    options.outfile = operands[1];
    options.heightText = operands[2];
    return options;
}

} // namespace cellfit
