#include "cellfit-sheet/picture.h"

#include "cellfit-sheet/fonts.h"
#include "cellfit-sheet/options.h"
#include "companion/output.h"
#include "companion/report.h"
#include "companion/run.h"
#include "png/png_output.h"

#include <cerrno>

namespace cellfit {
namespace {

// What stopped the picture: the write that failed, libpng's own reason, or errno's.
WriteFailure pictureFailure(const void* context) {
    const PngOutput& picture = *static_cast<const PngOutput*>(context);
    return WriteFailure{.error = picture.writeError != 0 ? picture.writeError : errno,
                        .reason = pngFailure(picture)};
}

} // namespace

void writePicture(const OutputTarget& target, const char* fontName, const Sheet& sheet) {
    // An existing picture is replaced without a question, as a picture is made again at will.
    const bool exists = outputExists(target, Replacing::Always, fontName);
    PngOutput picture{.sheet = &sheet, .handle = -1, .drawn = false, .writeError = 0, .reason = {}};
    writeOrFail(target, exists, writePng, &picture, pictureFailure);
}

// font sheet.png: every glyph of the font.
int drawPicture(const SheetOptions& options) {
    const OutputTarget target = outputTarget(options.sheetName);
    refuseTerminal(target);
    const LoadedFont font = loadDrawable(options.fontName, options.codepageHeight, options.like,
                                         options.scale, options.redraw);
    writePicture(target, options.fontName, plainSheet(font.glyphs));
    return finishRun();
}

} // namespace cellfit
