// What the Linux console and kbd's setfont do with a PSF font: the rules a written font is
// checked against before a user loads it.
#pragma once

#include "font/font_image.h"
#include "psf/psf_font.h"

#include <cstddef>

namespace cellfit {

// The one table of what Debian's kernels and setfont accept, as observed on them (Debian 12:
// Linux 6.1, kbd 2.5.1; Debian 13: Linux 6.12, kbd 2.7.1): the text-mode console (vgacon)
// loads glyphs 8 pixels wide and at most 32 lines high only, framebuffer consoles any such
// width; the console holds 256 or 512 glyphs, pads fewer to the next of these and refuses
// more. Widths and heights over 32 are refused by the framebuffer console before
// `newKernel` and by setfont before `newSetfont`; from them on it takes up to 64 x 128, and
// setfont refuses more.
struct ConsoleLimits {
    std::size_t textModeWidth;
    std::size_t textModeMaxHeight;
    std::size_t glyphSlots[2];
    std::size_t oldMaxSide; // the most, wide or high, before newKernel and newSetfont
    std::size_t maxWidth;
    std::size_t maxHeight;
    const char* newKernel;
    const char* newSetfont;
};
// The companions write what the console takes: its most is psf_font.h's.
inline constexpr ConsoleLimits consoleLimits{.textModeWidth = 8,
                                             .textModeMaxHeight = 32,
                                             .glyphSlots = {256, 512},
                                             .oldMaxSide = 32,
                                             .maxWidth = maxPsfWidth,
                                             .maxHeight = maxPsfHeight,
                                             .newKernel = "Linux 6.12",
                                             .newSetfont = "kbd 2.7.1"};

// A version as a kernel or kbd tells it: "6.1.0-28-amd64", "2.5.1".
struct Version {
    unsigned major;
    unsigned minor;
    unsigned patch;
};

// The versions that consoleLimits names as newKernel and newSetfont.
inline constexpr Version newKernelVersion{6, 12, 0};
inline constexpr Version newKbdVersion{2, 7, 1};

// The version at the start of `text`, MAJOR.MINOR[.PATCH], whatever follows it; false where
// `text` does not begin so.
bool readVersion(const char* text, Version& version);

// True when `version` comes before `other`.
bool isBefore(Version version, Version other);

enum class ConsoleWarning : unsigned char {
    UnknownMode,   // PSF1 mode bits above bit 2
    TableNotUtf8,  // a PSF2 Unicode table that is not valid UTF-8
    TrailingBytes, // bytes after the glyphs and the table
    WidthNotText,  // a width the text-mode console refuses
    WideForOld,    // wider than the older kernels and setfont take
    TooManyGlyphs, // more glyphs than the console holds
    GlyphsPadded,  // glyphs the console pads to a slot count
    TooWide,       // wider than any setfont takes
    TallForOld,    // higher than the text-mode console, older kernels and setfont take
    TooHigh,       // higher than any setfont takes
    Kinds,         // not a warning: how many kinds there are, so this stays last
};
constexpr int consoleWarningKinds = static_cast<int>(ConsoleWarning::Kinds);

// One warning, and the number it is about (a width, a glyph count, a byte count).
struct ConsoleFinding {
    ConsoleWarning warning;
    std::size_t value;
};

// Fills `findings` (room for consoleWarningKinds) with what the console or setfont will
// refuse or change in `font` at `height` scan lines, and gives how many there are.
int checkForConsole(const PsfFont& font, std::size_t height, ConsoleFinding* findings);

// The warning as a user is told it, after "NAME: warning: ", into `text` of `room` bytes.
void describeConsoleFinding(const ConsoleFinding& finding, char* text, std::size_t room);

} // namespace cellfit
