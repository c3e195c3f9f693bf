#include "psf/utf8.h"

namespace cellfit {

int utf8Continuations(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    if (lead < 0xC0) {
        return -1;
    }
    int continuations = 1;
    // Counts the lead's one bits below the top two: 0xE2 has one, giving 2 continuations. The
    // count stops at 5.
    for (unsigned bit = 0x20; (lead & bit) != 0 && continuations < 5; bit >>= 1U) {
        ++continuations;
    }
    return continuations;
}

std::uint32_t nextSetfontCharacter(const unsigned char*& at, const unsigned char* end) {
    const unsigned char lead = *at++;
    int continuations = utf8Continuations(lead);
    if (continuations == 0) {
        return lead;
    }
    if (continuations < 0 || end - at < continuations) {
        return 0xFFFD;
    }
    // The mask keeps the lead's payload: E2 82 AC starts from 2, becomes 0x82, then 0x20AC.
    std::uint32_t code = lead & (0x3FU >> static_cast<unsigned>(continuations));
    for (; continuations > 0; --continuations) {
        code = code << 6U | (*at++ & 0x3FU);
    }
    return code;
}

std::uint32_t nextStrictCharacter(const unsigned char*& at) {
    const unsigned lead = *at++;
    const int continuations = lead < 0x80   ? 0
                              : lead < 0xC2 ? -1
                              : lead < 0xE0 ? 1
                              : lead < 0xF0 ? 2
                              : lead < 0xF5 ? 3
                                            : -1;
    if (continuations < 0) {
        return 0xFFFD;
    }
    std::uint32_t code =
        continuations == 0 ? lead : lead & (0x3FU >> static_cast<unsigned>(continuations));
    for (int i = 0; i < continuations; ++i, ++at) {
        // The offending byte is not passed, so a NUL inside a character still ends the text.
        if ((*at & 0xC0U) != 0x80U) {
            return 0xFFFD;
        }
        code = code << 6U | (*at & 0x3FU);
    }
    return code;
}

std::size_t putUtf8(std::uint32_t code, unsigned char* out) {
    if (code < 0x80) {
        out[0] = static_cast<unsigned char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0U | code >> 6U);
        out[1] = static_cast<unsigned char>(0x80U | (code & 0x3FU));
        return 2;
    }
    out[0] = static_cast<unsigned char>(0xE0U | (code >> 12U & 0x0FU));
    out[1] = static_cast<unsigned char>(0x80U | (code >> 6U & 0x3FU));
    out[2] = static_cast<unsigned char>(0x80U | (code & 0x3FU));
    return 3;
}

} // namespace cellfit
