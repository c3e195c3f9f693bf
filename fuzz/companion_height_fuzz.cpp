// What must hold for any height text of cellfit-psf: it is a height only when it is digits,
// or digits, "x" and digits with a width other than 0; then the height is the number's value
// where that is 4 to 128 and the text is refused as out of range otherwise, and the width is
// the number's value, or at least 1000000 where it has more digits than that. The judge
// reads the digits apart, with no number that could wrap: a number of more than seven
// digits, leading zeros aside, is only known to be big.
#include "companion/height.h"
#include "companion/report.h"
#include "fuzz/check.h"
#include "psf/psf_font.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace cellfit;

namespace cellfit {
const char* const commandName = "companion_height_fuzz"; // for readHeight's lines, unused here
} // namespace cellfit

using harness::check;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The run of digits from `text`: its length, and its value where it has seven digits or
// fewer but for leading zeros, else 10000000 ("big").
std::size_t digitsAt(const char* text, std::size_t& value) {
    std::size_t length = 0;
    std::size_t significant = 0;
    value = 0;
    for (; isDigit(text[length]); ++length) {
        significant += (significant != 0 || text[length] != '0') ? 1 : 0;
        if (significant <= 7) {
            value = value * 10 + static_cast<std::size_t>(text[length] - '0');
        }
    }
    if (significant > 7) {
        value = 10000000;
    }
    return length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    std::size_t first = 0;
    std::size_t second = 0;
    const std::size_t firstLength = digitsAt(text.get(), first);
    bool isHeight = firstLength != 0 && firstLength == std::strlen(text.get());
    bool named = false;
    if (firstLength != 0 && text[firstLength] == 'x') {
        const std::size_t secondLength = digitsAt(text.get() + firstLength + 1, second);
        isHeight = secondLength != 0 && firstLength + 1 + secondLength == std::strlen(text.get()) &&
                   first != 0;
        named = true;
    }
    const std::size_t height = named ? second : first;

    HeightRequest request{99, 99};
    const HeightProblem problem = parseHeightRequest(text.get(), request);
    if (!isHeight) {
        check(problem == HeightProblem::NotAHeight);
        return 0;
    }
    if (height < minPsfHeight || height > maxPsfHeight) {
        check(problem == HeightProblem::OutOfRange);
        return 0;
    }
    check(problem == HeightProblem::None && request.height == height);
    check(named ? (first <= 1000000 ? request.width == first : request.width >= 1000000)
                : request.width == 0);
    return 0;
}
