// What the Linux console and kbd's setfont do with a PSF font: the rules a written font is
// checked against before a user loads it.
#pragma once

#include "font/font_image.h"
#include "psf/psf_font.h"

#include <cstddef>

namespace cellfit {

// The one table of what Debian's kernel and setfont accept, as observed on them: the text-
// mode console (vgacon) loads glyphs 8 pixels wide only, framebuffer consoles any width;
// the console holds 256 or 512 glyphs, pads fewer to the next of these and refuses more;
// setfont refuses a width or a height over 32.
struct ConsoleLimits {
    std::size_t textModeWidth;
    std::size_t glyphSlots[2];
    std::size_t setfontMaxWidth;
    std::size_t setfontMaxHeight;
};
inline constexpr ConsoleLimits consoleLimits{8, {256, 512}, 32, 32};

enum class ConsoleWarning : unsigned char {
    UnknownMode,   // PSF1 mode bits above bit 2
    TableNotUtf8,  // a PSF2 Unicode table that is not valid UTF-8
    TrailingBytes, // bytes after the glyphs and the table
    WidthNotText,  // a width the text-mode console refuses
    TooManyGlyphs, // more glyphs than the console holds
    GlyphsPadded,  // glyphs the console pads to a slot count
    TooWide,       // wider than setfont takes
    TooHigh,       // higher than setfont takes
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
