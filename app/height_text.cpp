/*
 * Turns the height argument into a number in one pass, with anything outside the range reduced to
 * one step beyond it.
 */
#include "app/height_text.h"

#include "font/font_image.h"

namespace cellfit {
namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int parseHeight(const char* text) {
    constexpr int tooSmall = minNewHeight - 1;
    constexpr int tooBig = maxNewHeight + 1;

    while (isSpace(*text)) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Once the magnitude passes tooBig its exact value no longer matters.
    int magnitude = 0;
    for (; isDigit(*text); ++text) {
        // The last step taken gives at most 33 * 10 + 9 = 339, so int cannot overflow; "65544"
        // stops at 65.
        if (magnitude <= tooBig) {
            magnitude = magnitude * 10 + (*text - '0');
        }
    }
    // "-0" passes this test, and the next one makes it tooSmall too.
    if (negative && magnitude != 0) {
        return tooSmall;
    }
    if (magnitude < minNewHeight) {
        return tooSmall;
    }
    if (magnitude > maxNewHeight) {
        return tooBig;
    }
    return magnitude;
}

} // namespace cellfit
