// cellfit-sheet's options: what its command line asked for, and the one function that does
// each of the things it can be asked for.
#pragma once

#include "companion/redraw_font.h"
#include "font/alignment.h"
#include "font/scale.h"
#include "sheet/sheet.h"

namespace cellfit {

// What the run draws, and where: one mode from the command line.
enum class Mode : unsigned char {
    Picture,        // font sheet.png
    Comparison,     // --compare old new sheet.png
    Text,           // -t font
    TextComparison, // -t --compare old new
    Sample,         // -t --sample TEXT font
};

enum class Colour : unsigned char { Auto, Always, Never };

// What the command line asked for.
struct SheetOptions {
    Mode mode = Mode::Picture;
    bool quiet = false;
    Colour colour = Colour::Auto;
    Alignment alignment = Alignment::Top;
    bool aligned = false;              // the comparisons: --align was given; else the best is found
    unsigned codepageHeight = 0;       // -8, -14 or -16: the font of a codepage file to take
    Scale scale{1, 1};                 // the one font drawn: --scale
    RedrawCell redraw{0, 0};           // the one font drawn: --redraw; a height of 0 for none
    const char* sample = nullptr;      // Sample: the text
    const char* like = nullptr;        // --like: the console font an X font takes its glyphs by
    const char* oldFontName = nullptr; // the comparisons: the old font
    const char* fontName = nullptr;
    const char* sheetName = nullptr; // Picture and Comparison: the picture
};

// The options and the one mode they ask for; a wrong command line, --help and --version
// end the run.
SheetOptions readArguments(int argc, char* argv[]);

// Each mode's whole run, from the fonts read to the output written; each gives the exit
// status, or ends the run with the reason.
int drawPicture(const SheetOptions& options);
int drawComparison(const SheetOptions& options);
int drawText(const SheetOptions& options);
int drawTextComparison(const SheetOptions& options);
int drawSample(const SheetOptions& options);

} // namespace cellfit
