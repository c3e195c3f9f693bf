// The height operand of cellfit-psf: a number of scan lines, or console-setup's
// WIDTHxHEIGHT, whose width must be the font's own.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>

namespace cellfit {

struct HeightRequest {
    std::size_t height; // minPsfHeight to maxPsfHeight, the heights the companions make
    std::size_t width;  // the width it names, or 0 for a plain number
};

enum class HeightProblem : unsigned char { None, NotAHeight, OutOfRange };

// Reads `text`: decimal digits alone, or digits, 'x' and digits, the width not 0. A number
// of more digits than any width or height is read as 1000000, never wrapped.
HeightProblem parseHeightRequest(const char* text, HeightRequest& request);

// parseHeightRequest, where a problem ends the run with the reason.
HeightRequest readHeight(const char* text);

// Ends the run when `request` names another width than the font's.
void checkWidth(const HeightRequest& request, std::size_t fontWidth, const char* text);

} // namespace cellfit
