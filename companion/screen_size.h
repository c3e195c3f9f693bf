// A screen's size in pixels, as --screen names it and sysfs tells it.
#pragma once

#include <cstddef>

namespace cellfit {

struct ScreenSize {
    std::size_t width; // 0: no screen
    std::size_t height;
};

// No screen has more pixels a side than this; a number past it is no screen's.
constexpr std::size_t maxScreenSide = 65535;

// Reads `text` into `screen`: WIDTH, `between` and HEIGHT, each from 1 to maxScreenSide, as
// --screen names it with 'x', or as sysfs tells it with ',' and a line end that may follow;
// false for anything else.
bool parseScreenSize(const char* text, char between, ScreenSize& screen);

// The screen `text` names, WIDTHxHEIGHT in pixels; anything else is a usage error.
ScreenSize readScreen(const char* text);

} // namespace cellfit
