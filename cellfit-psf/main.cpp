// cellfit-psf: changes the character height of a PSF font, the Linux console's own kind.
#include "cellfit-psf/lines.h"
#include "cellfit-psf/new_font.h"
#include "cellfit-psf/psf_run.h"
#include "cellfit-psf/screen.h"
#include "companion/height.h"
#include "companion/load_font.h"
#include "companion/output.h"
#include "companion/report.h"
#include "companion/run.h"
#include "companion/scale_font.h"
#include "companion/stream_names.h"
#include "file/failure.h"
#include "font/alignment.h"

#include <cerrno>
#include <cstring>

using namespace cellfit;

namespace cellfit {
const char* const commandName = "cellfit-psf";
} // namespace cellfit

namespace {
PsfBuffers buffers;
} // namespace

int main(int argc, char* argv[]) {
    openRun();
    const PsfRun run = readArguments(argc, argv);
    if (run.info) {
        // The font described, as --scale draws it, where its line drawing is, how it fits
        // the screen, and what the console will make of it.
        const LoadedFont read = loadPsfFont(run.infile, run.codepageHeight, buffers.font);
        if (!run.quiet) {
            reportInput(read);
        }
        const LoadedFont font = scaleFont(read, run.scale, buffers.scaledFont);
        if (!run.quiet) {
            reportScaled(run, font);
            reportLineDrawing(font, buffers.newFont, sizeof buffers.newFont);
            const ScreenSize screen = run.screen.width != 0
                                          ? run.screen
                                          : consoleScreen("/sys/class/graphics/fb0/virtual_size");
            if (screen.width != 0) {
                reportScreen(font, screen);
            }
        }
        warnOfIgnoredBytes(read);
        warnForConsole(font, font.psf.height);
        return 0;
    }
    const HeightRequest height = readHeight(run.heightText);
    refuseTerminal(run.outfile);

    const LoadedFont read = loadPsfFont(run.infile, run.codepageHeight, buffers.font);
    // A quiet run, one of a batch, says only what went wrong; -i warns all the same.
    if (!run.quiet) {
        reportInput(read);
        warnOfIgnoredBytes(read);
    }
    const LoadedFont font = scaleFont(read, run.scale, buffers.scaledFont);
    if (!run.quiet) {
        warnForConsole(font, height.height);
    }
    checkWidth(height, font.psf.width, run.heightText);
    const std::size_t top =
        cellLinesAtTop(run.alignment, font.glyphs, height.height, buffers.litPerLine);
    NewFont made = makeFont(run, font, height.height, top, buffers);

    const Replacing replacing = run.force ? Replacing::Always : Replacing::Ask;
    const bool exists = outputExists(run.outfile, replacing, run.infile);
    if (writeHeld(run.outfile, exists, writeByteSpan, &made.bytes) != OutputStep::None) {
        endOnBrokenPipe(errno);
        reportFailure(outputName(run.outfile), std::strerror(errno));
    }
    if (!run.quiet) {
        reportOutput(run, font, height.height, top, made.extended, buffers.litPerLine);
    }
    return finishRun();
}
