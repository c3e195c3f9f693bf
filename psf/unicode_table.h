// A PSF font's Unicode table, walked entry by entry: which code points each glyph stands
// for, those before any sequence, which name a glyph of its own.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// How many continuation bytes (80 to BF) follow `lead` in a character as setfont reads
// UTF-8: the original forms of up to six bytes, overlong ones, surrogates and code points
// past U+10FFFF included, since setfont takes them all. -1 for a byte that starts no
// character: a continuation byte.
int utf8Continuations(unsigned char lead);

// The length of the entry at `entry`, its end marker included, within `end`.
std::size_t entryLength(const PsfFont& font, const unsigned char* entry, const unsigned char* end);

// The code points of the entry at `entry` (`bytes` long) before any sequence, into `codes`
// (room for `room`); gives how many there are, at most `room`.
std::size_t entryCodes(const PsfFont& font, const unsigned char* entry, std::size_t bytes,
                       std::uint32_t* codes, std::size_t room);

// The first glyph whose entry holds `code`; false when none does, or the font has no table.
bool glyphOfCode(const PsfFont& font, std::uint32_t code, std::size_t& glyph);

} // namespace cellfit
