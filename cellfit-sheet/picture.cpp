#include "cellfit-sheet/picture.h"

#include "cellfit-sheet/comparison.h"
#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/options.h"
#include "companion/output.h"
#include "companion/report.h"
#include "companion/run.h"
#include "companion/stream_names.h"
#include "png/png_output.h"

#include <cerrno>

namespace cellfit {
int writePicture(const char* sheetName, const char* fontName, const Sheet& sheet,
                 const Comparison* comparison, bool quiet) {
    // An existing picture is replaced without a question, as a picture is made again at will.
    const bool exists = outputExists(sheetName, Replacing::Always, fontName);
    PngOutput picture{.sheet = &sheet, .handle = -1, .drawn = false, .writeError = 0, .reason = {}};
    if (writeHeld(sheetName, exists, writePng, &picture) != OutputStep::None) {
        endOnBrokenPipe(picture.writeError != 0 ? picture.writeError : errno);
        reportFailure(outputName(sheetName), pngFailure(picture));
    }
    if (comparison != nullptr && !quiet) {
        reportComparison(outputName(sheetName), *comparison);
    }
    return finishRun();
}

// font sheet.png: every glyph of the font.
int drawPicture(const SheetOptions& options) {
    refuseTerminal(options.sheetName);
    const LoadedFont font = loadDrawable(options.fontName, options.codepageHeight, options.scale);
    return writePicture(options.sheetName, options.fontName, plainSheet(font.glyphs), nullptr,
                        options.quiet);
}

} // namespace cellfit
