// cellfit-psf -i --screen: a font on a screen of so many pixels, the heights that fill it,
// and the screen of the framebuffer console it runs on.
#pragma once

#include "companion/load_font.h"
#include "companion/screen_size.h"
#include "font/scale.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// The screen of the framebuffer console that standard error or input is, from the size
// sysfs tells at `sysfsSize` ("1920,1080"); no screen (width 0) on any other terminal or
// where that is not to be read.
ScreenSize consoleScreen(const char* sysfsSize);

// Where -i --screen reads the sizes a font is installed at, and where it scales the font to
// count what its cuts lose: `room` bytes of cells, and a count for each of their lines.
struct ScreenScratch {
    FontBuffer* installedFont; // where each installed size is read
    unsigned char* cells;
    std::size_t room;
    std::uint32_t* litPerLine;
};

// The lines of -i --screen about `font`, as it was given, on `screen`: the sizes it is
// installed at, then each scale it takes, labelled by that scale of `font` (the one
// `runScale` made called the scaled font), and the heights near each whose rows fill the
// screen, the cheapest first; each with its columns, rows and what is left over, what a cut
// loses, and what a font past 32 wide or high needs and whether this system takes it.
void reportScreen(const LoadedFont& font, Scale runScale, ScreenSize screen, ScreenScratch scratch);

} // namespace cellfit
