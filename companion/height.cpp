#include "companion/height.h"

#include "companion/decimal.h"
#include "companion/report.h"

#include <cstdio>
#include <cstring>

namespace cellfit {
namespace {

// A number too big for any width or height stops here, so that no count can wrap.
constexpr DecimalRule widthOrHeight{.least = 0, .most = 1000000, .overflow = Overflow::Saturate};

} // namespace

HeightProblem parseHeightRequest(const char* text, HeightRequest& request) {
    request = HeightRequest{0, 0};
    const char* at = text;
    std::size_t first = 0;
    bool read = readDecimal(at, widthOrHeight, first);
    if (read && *at == 'x') {
        ++at;
        request.width = first;
        read = readDecimal(at, widthOrHeight, request.height) && first != 0;
    } else {
        request.height = first;
    }
    if (!read || *at != '\0') {
        return HeightProblem::NotAHeight;
    }
    if (request.height < minPsfHeight || request.height > maxPsfHeight) {
        return HeightProblem::OutOfRange;
    }
    return HeightProblem::None;
}

HeightRequest readHeight(const char* text) {
    HeightRequest request{0, 0};
    switch (parseHeightRequest(text, request)) {
    case HeightProblem::NotAHeight:
        reportFailure(text,
                      "not a height: give a number of scan lines from %zu to %zu, or "
                      "WIDTHxHEIGHT with the font's width",
                      minPsfHeight, maxPsfHeight);
    case HeightProblem::OutOfRange:
        reportFailure(text, "new height must be from %zu to %zu scan lines", minPsfHeight,
                      maxPsfHeight);
    case HeightProblem::None:
        break;
    }
    return request;
}

void checkWidth(const HeightRequest& request, std::size_t fontWidth, const char* text) {
    if (request.width != 0 && request.width != fontWidth) {
        // the width as typed, but for leading zeros, as it may hold more than a number can
        const char* width = text;
        while (width[0] == '0' && width[1] != 'x') {
            ++width;
        }
        const auto digits = static_cast<int>(std::strchr(width, 'x') - width);
        // Debian's file names put the height first (Uni3-TerminusBold32x16): the other way
        // round, it would have been right.
        const bool swapped = request.height == fontWidth && request.width >= minPsfHeight &&
                             request.width <= maxPsfHeight;
        char hint[64] = "";
        if (swapped) {
            (void)std::snprintf(hint, sizeof hint, "; the width comes first: %zux%zu", fontWidth,
                                request.width);
        }
        reportFailure(text, "the font is %zu pixel%s wide, not %.*s%s", fontWidth,
                      fontWidth == 1 ? "" : "s", digits < 40 ? digits : 40, width, hint);
    }
}

} // namespace cellfit
