// The height operand of cellfit-psf: a number of scan lines, or console-setup's
// WIDTHxHEIGHT, whose width must be the font's own.
#pragma once

#include <cstddef>

namespace cellfit {

struct HeightRequest {
    std::size_t height; // 4 to 32
    std::size_t width;  // the width it names, or 0 for a plain number
};

// Reads `text`: decimal digits alone, or digits, 'x' and digits. Anything else, or a height
// outside 4 to 32, ends the run with the reason.
HeightRequest readHeight(const char* text);

// Ends the run when `request` names another width than the font's.
void checkWidth(const HeightRequest& request, std::size_t fontWidth, const char* text);

} // namespace cellfit
