#include "cellfit-psf/screen.h"

#include "companion/command_line.h"
#include "companion/report.h"
#include "font/scale.h"
#include "font/screen_fit.h"
#include "psf/psf_font.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace cellfit {
namespace {

// No screen has more pixels a side than this; a number past it is no screen's.
constexpr std::size_t maxScreenSide = 65535;

// The digits at `text` as a number of 1 to maxScreenSide, and where they end.
bool readSide(const char*& text, std::size_t& side) {
    side = 0;
    const char* start = text;
    for (; *text >= '0' && *text <= '9'; ++text) {
        side = side * 10 + static_cast<std::size_t>(*text - '0');
        if (side > maxScreenSide) {
            return false;
        }
    }
    return text != start && side != 0;
}

bool parseScreen(const char* text, char between, ScreenSize& screen) {
    const char* at = text;
    return readSide(at, screen.width) && *at++ == between && readSide(at, screen.height) &&
           (*at == '\0' || (between == ',' && at[0] == '\n' && at[1] == '\0'));
}

// A virtual console of the Linux console: a tty of major 4, minors 1 to 63.
bool isVirtualConsole(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
        return false;
    }
    return major(status.st_rdev) == 4 && minor(status.st_rdev) >= 1 && minor(status.st_rdev) <= 63;
}

// "at 15 lines (72 rows) and at 18 lines (60 rows)", or the one height, or none.
void describeFilling(std::size_t screenLines, FillingHeights found, char* text, std::size_t room) {
    if (found.below == 0 && found.above == 0) {
        (void)std::snprintf(text, room, "no height from %zu to %zu fills it exactly", minPsfHeight,
                            maxPsfHeight);
        return;
    }
    const std::size_t first = found.below != 0 ? found.below : found.above;
    const int used = std::snprintf(text, room, "rows fill it exactly at %zu lines (%zu rows)",
                                   first, screenLines / first);
    if (found.below != 0 && found.above != 0 && found.above != found.below && used > 0) {
        (void)std::snprintf(text + used, room - static_cast<std::size_t>(used),
                            " and at %zu lines (%zu rows)", found.above, screenLines / found.above);
    }
}

} // namespace

ScreenSize readScreen(const char* text) {
    ScreenSize screen{0, 0};
    if (!parseScreen(text, 'x', screen)) {
        char what[80];
        (void)std::snprintf(what, sizeof what,
                            "--screen must be WIDTHxHEIGHT in pixels, each from 1 to %zu",
                            maxScreenSide);
        argumentError(text, what);
    }
    return screen;
}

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
    return parseScreen(text, ',', screen) ? screen : ScreenSize{0, 0};
}

void reportScreen(const LoadedFont& font, ScreenSize screen) {
    const GlyphCells& cells = font.glyphs;
    const ScreenFit fit = fitOnScreen(screen.width, screen.height, cells.width, cells.height);
    report(font.name,
           "on a %zux%zu screen: %zu columns and %zu rows of %zux%zu, %zu pixel column%s and "
           "%zu pixel line%s left over",
           screen.width, screen.height, fit.columns, fit.rows, cells.width, cells.height,
           fit.columnsLeft, fit.columnsLeft == 1 ? "" : "s", fit.linesLeft,
           fit.linesLeft == 1 ? "" : "s");
    for (std::size_t factor = 1; factor <= maxScale; ++factor) {
        const GlyphCells scaled = scaledShape(cells, Scale{factor, factor});
        if (scaled.width > maxPsfWidth || scaled.height > maxPsfHeight) {
            break;
        }
        char filling[160];
        describeFilling(screen.height,
                        fillingHeights(screen.height, scaled.height, minPsfHeight, maxPsfHeight),
                        filling, sizeof filling);
        char how[32] = "as it is";
        if (factor != 1) {
            (void)std::snprintf(how, sizeof how, "--scale %zu", factor);
        }
        report(font.name, "on a %zux%zu screen, %s (%zux%zu, %zu columns): %s", screen.width,
               screen.height, how, scaled.width, scaled.height, screen.width / scaled.width,
               filling);
    }
}

} // namespace cellfit
