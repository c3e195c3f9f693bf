#include "utf8/utf8.h"

namespace cellfit {
namespace {

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// How many continuation bytes follow `lead` in a character as setfont reads UTF-8, up to
// five; -1 for a byte that begins none: a continuation byte.
int setfontContinuations(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    if (lead < 0xC0) {
        return -1;
    }
    int continuations = 1;
    for (unsigned bit = 0x20; (lead & bit) != 0 && continuations < 5; bit >>= 1U) {
        ++continuations;
    }
    return continuations;
}

constexpr Utf8Character notACharacter(std::size_t length) {
    return Utf8Character{0xFFFD, length, false};
}

} // namespace

Utf8Character readStrictCharacter(const unsigned char* at) {
    const unsigned char lead = at[0];
    if (lead < 0x80) {
        return Utf8Character{lead, 1, true};
    }
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // the second byte's range, narrower after the leads that would begin an overlong form,
    // a surrogate or a code point past U+10FFFF: so each is refused at its first wrong byte
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || at[1] < low || at[1] > high) {
        return notACharacter(1);
    }
    std::uint32_t code = lead & (0x7FU >> length);
    // a byte is read only after the one before it continued the character, so never past
    // the NUL that ends the text
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(at[i])) {
            return notACharacter(i);
        }
        code = code << 6U | (at[i] & 0x3FU);
    }
    return Utf8Character{code, length, true};
}

Utf8Character readSetfontCharacter(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = at[0];
    const int continuations = setfontContinuations(lead);
    if (continuations == 0) {
        return Utf8Character{lead, 1, true};
    }
    if (continuations < 0 || end - (at + 1) < continuations) {
        return notACharacter(1);
    }
    const auto length = static_cast<std::size_t>(continuations) + 1;
    std::uint32_t code = lead & (0x3FU >> static_cast<unsigned>(continuations));
    bool valid = true;
    for (std::size_t i = 1; i < length; ++i) {
        valid = valid && isContinuation(at[i]);
        code = code << 6U | (at[i] & 0x3FU);
    }
    return Utf8Character{code, length, valid};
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
