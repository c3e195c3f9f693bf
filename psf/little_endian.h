// Little-endian numbers, read from their bytes: PSF fonts' and those of a PCF font's table of
// contents.
#pragma once

#include <cstdint>

namespace cellfit {

constexpr std::uint32_t little16(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8U;
}

constexpr std::uint32_t little32(const unsigned char* bytes) {
    return little16(bytes) | little16(bytes + 2) << 16U;
}

} // namespace cellfit
