// cellfit-psf -i --screen: a font on a screen of so many pixels, the heights that fill it,
// and the screen of the framebuffer console it runs on.
#pragma once

#include "companion/load_font.h"

#include <cstddef>

namespace cellfit {

struct ScreenSize {
    std::size_t width; // 0: no screen
    std::size_t height;
};

// The screen `text` names, WIDTHxHEIGHT in pixels; anything else is a usage error.
ScreenSize readScreen(const char* text);

// The screen of the framebuffer console that standard error or input is, from the size
// sysfs tells at `sysfsSize` ("1920,1080"); no screen (width 0) on any other terminal or
// where that is not to be read.
ScreenSize consoleScreen(const char* sysfsSize);

// The lines of -i --screen about `font` on `screen`: its columns and rows, what is left
// over, and for each scale the font can take, the heights nearest its own whose rows fill
// the screen exactly.
void reportScreen(const LoadedFont& font, ScreenSize screen);

} // namespace cellfit
