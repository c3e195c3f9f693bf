/*
 * Formats the loss counts with snprintf, which cuts the text to `room`; zero pixels take their own
 * wording, whatever `glyphs` holds.
 */
#include "companion/loss_text.h"

#include <cstdio>

namespace cellfit {

void describeLoss(std::size_t pixels, std::size_t glyphs, char* text, std::size_t room) {
    if (pixels == 0) {
        (void)std::snprintf(text, room, "no lit pixel lost");
        return;
    }
    (void)std::snprintf(text, room, "%zu lit pixel%s lost in %zu glyph%s", pixels,
                        pixels == 1 ? "" : "s", glyphs, glyphs == 1 ? "" : "s");
}

} // namespace cellfit
