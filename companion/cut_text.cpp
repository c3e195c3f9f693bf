/*
 * Words the effect of a height change as a phrase that can follow other text, with the lost pixels
 * told after the dropped lines.
 */
#include "companion/cut_text.h"

#include <cstdio>

namespace cellfit {
namespace {

const char* plural(std::size_t count) {
    return count == 1 ? "" : "s";
}

} // namespace

void describeLoss(const CellLoss& loss, char* text, std::size_t room) {
    if (loss.pixels == 0) {
        (void)std::snprintf(text, room, "no lit pixel lost");
        return;
    }
    (void)std::snprintf(text, room, "%zu lit pixel%s lost in %zu glyph%s", loss.pixels,
                        plural(loss.pixels), loss.glyphs, plural(loss.glyphs));
}

void describeCut(const GlyphCells& glyphs, std::size_t newHeight, std::size_t topLines,
                 const CellLoss& loss, char* text, std::size_t room) {
    // Emptied first, so glyphs that keep their height or grow leave a valid empty string.
    text[0] = '\0';
    if (newHeight >= glyphs.height) {
        return;
    }
    // Needs topLines to be at most the lines dropped, or the unsigned subtraction wraps. From 16
    // lines to 14 with 1 dropped at the top, 1 is left for the bottom.
    const std::size_t bottom = glyphs.height - newHeight - topLines;
    int used = 0;
    // One of the two is 0 here, so their sum is the side that lost lines.
    if (topLines == 0 || bottom == 0) {
        const std::size_t lines = topLines + bottom;
        used = std::snprintf(text, room, ", %zu scan line%s dropped at the %s", lines,
                             plural(lines), topLines != 0 ? "top" : "bottom");
    } else {
        used =
            std::snprintf(text, room, ", %zu scan line%s dropped at the top and %zu at the bottom",
                          topLines, plural(topLines), bottom);
    }
    char lost[96];
    describeLoss(loss, lost, sizeof lost);
    const auto rest = static_cast<std::size_t>(used);
    // snprintf returns the length the whole phrase needs, which can exceed `room`; the loss is
    // then left out.
    if (rest < room) {
        (void)std::snprintf(text + rest, room - rest, ": %s", lost);
    }
}

} // namespace cellfit
