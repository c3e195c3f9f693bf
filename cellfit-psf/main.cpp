// cellfit-psf: changes the character height of a PSF font, the Linux console's own kind.
#include "cellfit-psf/info.h"
#include "cellfit-psf/lines.h"
#include "cellfit-psf/new_font.h"
#include "cellfit-psf/options.h"
#include "companion/height.h"
#include "companion/load_font.h"
#include "companion/output.h"
#include "companion/redraw_font.h"
#include "companion/report.h"
#include "companion/run.h"
#include "companion/scale_font.h"

using namespace cellfit;

namespace cellfit {
const char* const commandName = "cellfit-psf";
} // namespace cellfit

namespace {

PsfBuffers buffers;

// What --redraw asks of `font`: its cell, a height alone keeping the font's width.
RedrawRequest redrawRequest(const PsfOptions& options, RedrawCell cell, const LoadedFont& font) {
    return RedrawRequest{RedrawCell{cell.width != 0 ? cell.width : font.psf.width, cell.height},
                         options.weight, options.alignment, options.extend};
}

// infile outfile height: the font read, changed to its new height (or redrawn in its new
// cell) and written.
int changeHeight(const PsfOptions& options) {
    // the new cell or height, each refused before the font is read
    const RedrawCell cell =
        options.redraw ? readRedrawCell(options.heightText, 0) : RedrawCell{0, 0};
    const HeightRequest height =
        options.redraw ? HeightRequest{cell.height, cell.width} : readHeight(options.heightText);
    const OutputTarget target = outputTarget(options.outfile);
    refuseTerminal(target);

    LoadedFont like{};
    const LoadedFont* likeFont = loadLikeFont(options.like, buffers.like, like);
    const LoadedFont read =
        loadPsfFont(options.infile, options.codepageHeight, buffers.font, likeFont);
    // A quiet run, one of a batch, says only what went wrong; -i warns all the same.
    if (!options.quiet) {
        reportInput(read);
        warnOfIgnoredBytes(read);
    }
    const LoadedFont font = options.redraw ? redrawFont(read, redrawRequest(options, cell, read),
                                                        buffers.litPerLine, buffers.scaledFont)
                                           : scaleFont(read, options.scale, buffers.scaledFont);
    if (!options.quiet) {
        reportRedrawn(options.redraw, read, font);
        warnForConsole(target.name, font, height.height);
    }
    checkWidth(height, font.psf.width, options.heightText);
    NewFont made = makeFont(options, target, font, height.height, buffers);

    const Replacing replacing = options.force ? Replacing::Always : Replacing::Ask;
    const bool exists = outputExists(target, replacing, options.infile);
    writeOrFail(target, exists, writeByteSpan, &made.bytes, nullptr);
    if (!options.quiet) {
        reportOutput(target, options.aligned, font, made, buffers.litPerLine);
    }
    return finishRun();
}

} // namespace

int main(int argc, char* argv[]) {
    openRun();
    const PsfOptions options = readArguments(argc, argv);
    if (options.info) {
        return describeFont(options, buffers);
    }
    return changeHeight(options);
}
