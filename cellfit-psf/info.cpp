#include "cellfit-psf/info.h"

#include "cellfit-psf/lines.h"
#include "cellfit-psf/screen.h"
#include "companion/load_font.h"
#include "companion/scale_font.h"

namespace cellfit {
namespace {

// Where sysfs tells the framebuffer console's screen.
constexpr const char* framebufferSize = "/sys/class/graphics/fb0/virtual_size";

} // namespace

int describeFont(const PsfOptions& options, PsfBuffers& buffers) {
    LoadedFont like{};
    const LoadedFont* likeFont = loadLikeFont(options.like, buffers.like, like);
    const LoadedFont read =
        loadPsfFont(options.infile, options.codepageHeight, buffers.font, likeFont);
    if (!options.quiet) {
        reportInput(read);
    }
    const LoadedFont font = scaleFont(read, options.scale, buffers.scaledFont);
    if (!options.quiet) {
        reportScaled(options.scale, font);
        reportLineDrawing(font, buffers.newFont, sizeof buffers.newFont);
        const ScreenSize screen =
            options.screen.width != 0 ? options.screen : consoleScreen(framebufferSize);
        if (screen.width != 0) {
            reportScreen(read, options.scale, screen,
                         ScreenScratch{&buffers.installedFont, buffers.newFont,
                                       sizeof buffers.newFont, buffers.litPerLine});
        }
    }
    // -q leaves the warnings, which are what a quiet -i is asked for.
    warnOfIgnoredBytes(read);
    warnForConsole(font.name, font, font.psf.height);
    return 0;
}

} // namespace cellfit
