// What must hold for any bytes read as a BDF font: it is refused with a reason, or it holds
// what fuzz/x_font_oracle.h checks.
//
// Input: the font's bytes.
#include "fuzz/x_font_oracle.h"

#include <cstdint>

using namespace cellfit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XFont font{};
    harness::checkXRead(readBdf(data, size, harness::xGlyphs, font), font);
    return 0;
}
