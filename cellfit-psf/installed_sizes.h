// The sizes a font is installed at: the fonts of its code set and face, as setupcon names
// them, at other sizes.
#pragma once

#include "companion/font_file.h"

#include <cstddef>

namespace cellfit {

struct InstalledSize {
    char name[64];     // as setupcon names it: "Lat15-Terminus32x16"
    std::size_t width; // as the font itself says
    std::size_t height;
};

struct InstalledSizes {
    InstalledSize sizes[32];
    std::size_t count;
};

// The fonts of the code set and face `fontPath` names (CODESET-FACE<H> or
// CODESET-FACE<H>x<W>) at sizes other than its `width` x `height`, in its own directory and in
// /usr/share/consolefonts, one of each size, the first found, by height and then width; none for a
// font not so named. Each is read into `buffer` for the size its header gives; one that does not
// read as a PSF font is passed over.
void findInstalledSizes(const char* fontPath, std::size_t width, std::size_t height,
                        FontBuffer& buffer, InstalledSizes& found);

} // namespace cellfit
