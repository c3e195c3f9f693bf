#include "companion/screen_size.h"

#include "companion/command_line.h"
#include "companion/decimal.h"

namespace cellfit {
namespace {

constexpr DecimalRule side{.least = 1, .most = maxScreenSide, .overflow = Overflow::Refuse};

} // namespace

bool parseScreenSize(const char* text, char between, ScreenSize& screen) {
    const char* at = text;
    return readDecimal(at, side, screen.width) && *at++ == between &&
           readDecimal(at, side, screen.height) &&
           (*at == '\0' || (between == ',' && at[0] == '\n' && at[1] == '\0'));
}

ScreenSize readScreen(const char* text) {
    ScreenSize screen{0, 0};
    if (!parseScreenSize(text, 'x', screen)) {
        argumentError(text, "--screen must be WIDTHxHEIGHT in pixels, each from 1 to %zu",
                      maxScreenSide);
    }
    return screen;
}

} // namespace cellfit
