// cellfit-sheet's run: what its command line asked for, and the one function that does
// each of the things it can be asked for.
#pragma once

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

// The run's arguments, read from the command line.
struct SheetRun {
    Mode mode;
    bool quiet;
    Colour colour;
    Alignment alignment;
    bool aligned;            // the comparisons: --align was given; else the best is found
    unsigned codepageHeight; // -8, -14 or -16: the font of a codepage file to take
    Scale scale;             // the one font drawn: --scale
    const char* sample;      // Sample: the text
    const char* oldFontName; // the comparisons: the old font
    const char* fontName;
    const char* sheetName; // Picture and Comparison: the picture
};

// Each mode's whole run, from the fonts read to the output written; each gives the exit
// status, or ends the run with the reason.
int drawPicture(const SheetRun& run);
int drawComparison(const SheetRun& run);
int drawText(const SheetRun& run);
int drawTextComparison(const SheetRun& run);
int drawSample(const SheetRun& run);

} // namespace cellfit
