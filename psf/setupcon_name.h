// The names console-setup gives its fonts, and setupcon finds them by: CODESET-FACE<H> for a
// font 8 wide and H high, CODESET-FACE<H>x<W> for one W wide ("Lat15-Terminus16",
// "Uni3-TerminusBold32x16"), each with the endings of a font file.
#pragma once

#include <cstddef>

namespace cellfit {

struct SetupconName {
    std::size_t stemLength; // the bytes of CODESET-FACE, the dash and the face included
    std::size_t width;
    std::size_t height;
};

// `fileName` (no directory) read as setupcon names a font, ending in nothing, .psf or .psfu,
// each plain or packed (.gz, .bz2, .xz, .zst); false for any other name.
bool readSetupconName(const char* fileName, SetupconName& name);

} // namespace cellfit
