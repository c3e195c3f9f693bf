// What must hold for any `height` text: parseHeight gives the text's value when that is
// 4 to 32, and otherwise the value just outside the range on the text's side, never a
// wrapped one. strtoll, which saturates instead of wrapping, is the judge. The text is
// copied into a buffer of its exact length, so a read past it is caught.
#include "app/height_text.h"
#include "font/font_image.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace cellfit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    errno = 0;
    const long long value = std::strtoll(text.get(), nullptr, 10);
    const int height = parseHeight(text.get());

    int expected = static_cast<int>(value);
    if (value < minNewHeight) {
        expected = minNewHeight - 1;
    } else if (value > maxNewHeight) {
        expected = maxNewHeight + 1;
    }
    if (height != expected) {
        std::abort();
    }
    return 0;
}
