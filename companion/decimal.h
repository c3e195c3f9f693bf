// The one way the companions read a number typed by a user or set in the environment:
// decimal digits alone, no sign and no white space, within bounds each caller sets.
#pragma once

#include <cstddef>

namespace cellfit {

// What a number past `most` comes to.
enum class Overflow : unsigned char {
    Refuse,   // no number: too big to be any the caller takes
    Saturate, // `most` itself, read on to the last digit, so that no count can wrap and the
              // caller can tell it out of range
};

struct DecimalRule {
    std::size_t least = 0; // the smallest number taken
    std::size_t most = 0;  // the largest, past which `overflow` decides
    Overflow overflow = Overflow::Refuse;
    std::size_t digits = 0; // the most digits read, where a number is so many; 0: any
};

// The digits at `text` as a number by `rule`, with `text` moved past them, the rest left
// for the caller: false when there are none, or the number is below `rule.least`, or past
// `rule.most` where that is refused.
bool readDecimal(const char*& text, const DecimalRule& rule, std::size_t& number);

// readDecimal of the whole of `text`: false where anything follows the digits.
bool parseDecimal(const char* text, const DecimalRule& rule, std::size_t& number);

} // namespace cellfit
