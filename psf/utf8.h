// UTF-8, read two ways: as setfont reads a PSF2 font's Unicode table, and strictly, as
// text typed by a user is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cellfit {

// How many continuation bytes (80 to BF) follow `lead` in a character as setfont reads
// UTF-8: the original forms of up to six bytes, overlong ones, surrogates and code points
// past U+10FFFF included, since setfont takes them all. -1 for a byte that starts no
// character: a continuation byte.
int utf8Continuations(unsigned char lead);

// The code point of the character at `at`, which is moved past it, as setfont reads UTF-8;
// U+FFFD for bytes that are none, or a character cut short by `end`.
std::uint32_t nextSetfontCharacter(const unsigned char*& at, const unsigned char* end);

// The code point of the character at `at`, which is moved past it, by the strict rules of
// UTF-8 (shortest forms of up to four bytes, up to U+10FFFF); U+FFFD for bytes that are
// none. The text ends at a NUL byte, which no character passes.
std::uint32_t nextStrictCharacter(const unsigned char*& at);

// Writes `code` (below U+10000, as a PSF1 table holds) as UTF-8 into `out`, room for three
// bytes, and gives how many it took. A surrogate is written in the three-byte form that
// setfont reads back as itself.
std::size_t putUtf8(std::uint32_t code, unsigned char* out);

} // namespace cellfit
