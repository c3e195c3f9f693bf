#include "cellfit-psf/screen.h"

#include "cellfit-psf/installed_sizes.h"
#include "cellfit-psf/running_system.h"
#include "companion/command_line.h"
#include "companion/cut_text.h"
#include "companion/report.h"
#include "font/scale.h"
#include "font/screen_fit.h"
#include "psf/psf_font.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace cellfit {
namespace {

// A virtual console of the Linux console: a tty of major 4, minors 1 to 63.
bool isVirtualConsole(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
        return false;
    }
    return major(status.st_rdev) == 4 && minor(status.st_rdev) >= 1 && minor(status.st_rdev) <= 63;
}

// How a suggestion comes to fill the screen.
enum class Fill : unsigned char {
    AsDrawn, // the font as it is or as scaled, without a height change
    Padded,  // blank lines added to a height whose rows fill the screen
    Cut,     // lines dropped, where the fewest lit pixels are lost, to such a height
};

// One line of -i --screen: a font the screen could show, where it comes from, and what it
// costs. The list is a table of these, each told by describeSuggestion.
struct Suggestion {
    const char* installedName; // a size the font is installed at; nullptr: the font given
    Scale scale;               // of its font
    bool ofRun;                // the font -i --scale made
    std::size_t width;
    std::size_t drawnHeight; // as scaled
    std::size_t height;      // after the height change; drawnHeight without one
    Fill fill;
    CellLoss loss;         // of a cut
    std::size_t finerThan; // an installed size scaled: the given font's scale of its cell
};

struct SuggestionList {
    Suggestion rows[80];
    std::size_t count;
};

void add(SuggestionList& list, const Suggestion& row) {
    if (list.count < std::size(list.rows)) {
        list.rows[list.count++] = row;
    }
}

// The least factor of an installed size that draws a `width` x `height` cell, of the sizes
// that draw it with a factor from 2 to below `factor`; 0 where none does.
std::size_t finerSource(const InstalledSizes& installed, std::size_t width, std::size_t height,
                        std::size_t factor, std::size_t& which) {
    for (std::size_t k = 2; k < factor; ++k) {
        for (std::size_t i = 0; i < installed.count; ++i) {
            if (installed.sizes[i].width * k == width && installed.sizes[i].height * k == height) {
                which = i;
                return k;
            }
        }
    }
    return 0;
}

// The rows by what they cost: fewest pixels lost first, then the most rows of text; rows
// that tie keep their order. An insertion sort, as std::stable_sort would take a buffer
// from operator new, and with it libstdc++ into the command's start-up.
void sortCheapestFirst(Suggestion* rows, std::size_t count, ScreenSize screen) {
    const auto before = [&](const Suggestion& a, const Suggestion& b) {
        if (a.loss.pixels != b.loss.pixels) {
            return a.loss.pixels < b.loss.pixels;
        }
        return screen.height / a.height > screen.height / b.height;
    };
    for (std::size_t i = 1; i < count; ++i) {
        const Suggestion row = rows[i];
        std::size_t j = i;
        for (; j > 0 && before(row, rows[j - 1]); --j) {
            rows[j] = rows[j - 1];
        }
        rows[j] = row;
    }
}

// The heights near `scaled`'s own whose rows fill the screen, the padded and the cut one,
// the cheapest first: the fewer lit pixels lost, then the more rows.
void addFillings(const GlyphCells& font, const Suggestion& drawn, ScreenSize screen,
                 ScreenScratch scratch, SuggestionList& list) {
    const Scale scale = drawn.scale;
    const FillingHeights found =
        fillingHeights(screen.height, drawn.drawnHeight, minPsfHeight, maxPsfHeight);
    if (found.below == drawn.drawnHeight) {
        return; // it fills the screen as it is
    }
    Suggestion rows[2];
    std::size_t count = 0;
    if (found.above != 0) {
        rows[count] = drawn;
        rows[count].height = found.above;
        rows[count].fill = Fill::Padded;
        ++count;
    }
    if (found.below != 0) {
        const GlyphCells shape = scaledShape(font, scale);
        scaleCells(font, scale, scratch.cells);
        const GlyphCells cells{scratch.cells, shape.glyphs, shape.width, shape.lineBytes,
                               shape.height};
        const std::size_t top =
            cellLinesAtTop(Alignment::LeastLoss, cells, found.below, scratch.litPerLine);
        rows[count] = drawn;
        rows[count].height = found.below;
        rows[count].fill = Fill::Cut;
        rows[count].loss = measureLoss(cells, found.below, top);
        ++count;
    }
    sortCheapestFirst(rows, count, screen);
    for (std::size_t i = 0; i < count; ++i) {
        add(list, rows[i]);
    }
}

// Every suggestion for `font` on `screen`: the sizes it is installed at, then for each
// scale it takes, the scale, where an installed size draws the same cell with a smaller
// factor that first, and the heights near it that fill the screen. The font the run has,
// where its scale is none of these, comes first.
void listSuggestions(const GlyphCells& font, Scale runScale, ScreenSize screen,
                     const InstalledSizes& installed, ScreenScratch scratch, SuggestionList& list) {
    list.count = 0;
    if (runScale.across != runScale.down) {
        const GlyphCells shape = scaledShape(font, runScale);
        add(list, Suggestion{nullptr, runScale, true, shape.width, shape.height, shape.height,
                             Fill::AsDrawn, CellLoss{0, 0}, 0});
    }
    for (std::size_t i = 0; i < installed.count; ++i) {
        const InstalledSize& size = installed.sizes[i];
        add(list, Suggestion{size.name, Scale{1, 1}, false, size.width, size.height, size.height,
                             Fill::AsDrawn, CellLoss{0, 0}, 0});
    }
    for (std::size_t factor = 1; factor <= maxScale; ++factor) {
        const Scale scale{factor, factor};
        const GlyphCells shape = scaledShape(font, scale);
        if (shape.width > maxPsfWidth || shape.height > maxPsfHeight ||
            shape.glyphs * shape.lineBytes * shape.height > scratch.room) {
            break;
        }
        std::size_t which = 0;
        const std::size_t finer = finerSource(installed, shape.width, shape.height, factor, which);
        if (finer != 0) {
            add(list,
                Suggestion{installed.sizes[which].name, Scale{finer, finer}, false, shape.width,
                           shape.height, shape.height, Fill::AsDrawn, CellLoss{0, 0}, factor});
        }
        const Suggestion drawn{nullptr,
                               scale,
                               runScale.across == factor && runScale.down == factor && factor != 1,
                               shape.width,
                               shape.height,
                               shape.height,
                               Fill::AsDrawn,
                               CellLoss{0, 0},
                               0};
        add(list, drawn);
        addFillings(font, drawn, screen, scratch, list);
    }
}

bool needsNewConsole(const Suggestion& row) {
    return row.width > consoleLimits.oldMaxSide || row.height > consoleLimits.oldMaxSide;
}

// "Lat15-Terminus32x16 --scale 2", "--scale 3, the scaled font", "as it is".
int describeSource(const Suggestion& row, char* text, std::size_t room) {
    const bool scaled = !isIdentity(row.scale);
    char scale[24] = "";
    if (row.scale.across != row.scale.down) {
        (void)std::snprintf(scale, sizeof scale, "--scale %zux%zu", row.scale.across,
                            row.scale.down);
    } else if (scaled) {
        (void)std::snprintf(scale, sizeof scale, "--scale %zu", row.scale.across);
    }
    if (row.installedName != nullptr) {
        return std::snprintf(text, room, "%s%s%s", row.installedName, scaled ? " " : "", scale);
    }
    return std::snprintf(text, room, "%s%s", scaled ? scale : "as it is",
                         row.ofRun ? ", the scaled font" : "");
}

// "; over 32 lines, it needs Linux 6.12 with kbd 2.7.1 (Debian 13); this system's Linux
// 6.1.0 refuses it", for a suggestion past what older consoles take.
void describeNeeds(const Suggestion& row, const RunningSystem& system, char* text,
                   std::size_t room) {
    text[0] = '\0';
    if (!needsNewConsole(row)) {
        return;
    }
    const std::size_t most = consoleLimits.oldMaxSide;
    const bool wide = row.width > most;
    const bool high = row.height > most;
    const char* over = !wide ? "lines" : (high ? "wide and high" : "wide");
    int used = std::snprintf(text, room, "; over %zu %s, it needs %s with %s (Debian 13)", most,
                             over, consoleLimits.newKernel, consoleLimits.newSetfont);
    const bool oldKernel = system.kernelKnown && isBefore(system.kernel, newKernelVersion);
    const bool oldSetfont = system.setfontKnown && isBefore(system.kbd, newKbdVersion);
    if (used < 0 || static_cast<std::size_t>(used) >= room || (!oldKernel && !oldSetfont)) {
        return;
    }
    char kernel[48];
    (void)std::snprintf(kernel, sizeof kernel, "Linux %u.%u.%u", system.kernel.major,
                        system.kernel.minor, system.kernel.patch);
    char setfont[48];
    (void)std::snprintf(setfont, sizeof setfont, "setfont of kbd %u.%u.%u", system.kbd.major,
                        system.kbd.minor, system.kbd.patch);
    (void)std::snprintf(text + used, room - static_cast<std::size_t>(used),
                        "; this system's %s%s%s refuse%s it", oldKernel ? kernel : "",
                        oldKernel && oldSetfont ? " and " : "", oldSetfont ? setfont : "",
                        oldKernel && oldSetfont ? "" : "s");
}

// "; padded by 4 blank lines", "; cut where the fewest are lost (--align least-loss): 412
// lit pixels lost in 37 glyphs", or for an installed size scaled, what it is finer than.
void describeFill(const Suggestion& row, char* text, std::size_t room) {
    text[0] = '\0';
    if (row.fill == Fill::Padded) {
        const std::size_t lines = row.height - row.drawnHeight;
        (void)std::snprintf(text, room, "; padded by %zu blank line%s", lines,
                            lines == 1 ? "" : "s");
    } else if (row.fill == Fill::Cut) {
        char lost[96];
        describeLoss(row.loss, lost, sizeof lost);
        const std::size_t lines = row.drawnHeight - row.height;
        (void)std::snprintf(text, room, "; cut by %zu line%s with --align least-loss: %s", lines,
                            lines == 1 ? "" : "s", lost);
    } else if (row.finerThan != 0) {
        (void)std::snprintf(text, room, "; the cell of --scale %zu, drawn at %zu lines",
                            row.finerThan, row.drawnHeight / row.scale.down);
    }
}

// A suggestion's line after "on a WxH screen, ".
void describeSuggestion(const Suggestion& row, ScreenSize screen, const RunningSystem& system,
                        char* text, std::size_t room) {
    char source[96];
    (void)describeSource(row, source, sizeof source);
    char atHeight[24] = "";
    if (row.fill != Fill::AsDrawn) {
        (void)std::snprintf(atHeight, sizeof atHeight, "%s at %zu lines", row.ofRun ? "," : "",
                            row.height);
    }
    const ScreenFit fit = fitOnScreen(screen.width, screen.height, row.width, row.height);
    char fill[160];
    describeFill(row, fill, sizeof fill);
    char needs[192];
    describeNeeds(row, system, needs, sizeof needs);
    (void)std::snprintf(text, room,
                        "%s%s (%zux%zu): %zu column%s and %zu row%s, %zu pixel column%s and %zu "
                        "pixel line%s left over%s%s",
                        source, atHeight, row.width, row.height, fit.columns,
                        fit.columns == 1 ? "" : "s", fit.rows, fit.rows == 1 ? "" : "s",
                        fit.columnsLeft, fit.columnsLeft == 1 ? "" : "s", fit.linesLeft,
                        fit.linesLeft == 1 ? "" : "s", fill, needs);
}

} // namespace

ScreenSize consoleScreen(const char* sysfsSize) {
    ScreenSize screen{0, 0};
    if (!isVirtualConsole(STDERR_FILENO) && !isVirtualConsole(STDIN_FILENO)) {
        return screen;
    }
    const int fd = open(sysfsSize, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return screen;
    }
    char text[64];
    const ssize_t got = read(fd, text, sizeof text - 1);
    (void)close(fd);
    if (got <= 0) {
        return screen;
    }
    text[got] = '\0';
    return parseScreenSize(text, ',', screen) ? screen : ScreenSize{0, 0};
}

void reportScreen(const LoadedFont& font, Scale runScale, ScreenSize screen,
                  ScreenScratch scratch) {
    InstalledSizes installed{};
    findInstalledSizes(font.name, font.glyphs.width, font.glyphs.height, *scratch.installedFont,
                       installed);
    SuggestionList list{};
    listSuggestions(font.glyphs, runScale, screen, installed, scratch, list);
    RunningSystem system{};
    const bool anyNew = std::any_of(list.rows, list.rows + list.count, needsNewConsole);
    if (anyNew) {
        system = probeRunningSystem();
    }
    for (std::size_t i = 0; i < list.count; ++i) {
        char text[512];
        describeSuggestion(list.rows[i], screen, system, text, sizeof text);
        report(font.name, "on a %zux%zu screen, %s", screen.width, screen.height, text);
    }
}

} // namespace cellfit
