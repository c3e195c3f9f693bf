// UTF-8, read two ways: strictly, as a name or a text typed by a user is, and as setfont
// reads a PSF2 font's Unicode table; and written, as a PSF2 table holds it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cellfit {

// One character as it was read: its code point and the bytes it took; `valid` false where
// the bytes are no character.
struct Utf8Character {
    std::uint32_t code;
    std::size_t length;
    bool valid;
};

// The character at `at`, by the strict rules of UTF-8: the shortest form of up to four
// bytes, no surrogate (U+D800 to U+DFFF), nothing past U+10FFFF. Where the bytes are none,
// the code is U+FFFD and `length` that of the longest start of a character they hold, at
// least 1, so that a reader who goes on past them meets the next byte that may begin one. The text
// ends at a NUL byte, which is a character of its own and which nothing reads past.
Utf8Character readStrictCharacter(const unsigned char* at);

// The character at `at`, before `end`, as setfont reads UTF-8: the original forms of up to
// six bytes, overlong ones, surrogates and code points past U+10FFFF included, as setfont
// takes them all. Not `valid` where a byte that should continue it does not (80 to BF):
// the code is still read from the bits of the bytes it takes, as the table walk has always
// read it. A continuation byte where a character begins, or a character cut short by `end`,
// is no character: U+FFFD, one byte long.
Utf8Character readSetfontCharacter(const unsigned char* at, const unsigned char* end);

// Writes `code` (below U+10000, as a PSF1 table holds) as UTF-8 into `out`, room for three
// bytes, and gives how many it took. A surrogate is written in the three-byte form that
// setfont reads back as itself.
std::size_t putUtf8(std::uint32_t code, unsigned char* out);

} // namespace cellfit
