// The words both companions use for what a cut of a font lost.
#pragma once

#include <cstddef>

namespace cellfit {

// "412 lit pixels lost in 37 glyphs", or "no lit pixel lost", into `text` of `room` bytes.
void describeLoss(std::size_t pixels, std::size_t glyphs, char* text, std::size_t room);

} // namespace cellfit
