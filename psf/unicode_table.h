// A PSF font's Unicode table, walked entry by entry: which code points each glyph stands
// for, those before any sequence, which name a glyph of its own.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// The length of the entry at `entry`, its end marker included, within `end`.
std::size_t entryLength(const PsfFont& font, const unsigned char* entry, const unsigned char* end);

// The code points of one entry before any sequence, read one at a time by nextEntryCode.
struct EntryCodes {
    PsfVersion version;
    const unsigned char* at;
    const unsigned char* end;
};

// The code points of the entry at `entry`, `bytes` long.
EntryCodes entryCodesOf(const PsfFont& font, const unsigned char* entry, std::size_t bytes);

// The next code point into `code`; false at the entry's first sequence or its end.
bool nextEntryCode(EntryCodes& codes, std::uint32_t& code);

// True when the entry at `entry` (`bytes` long) maps a sequence to its glyph too.
bool entryHasSequence(const PsfFont& font, const unsigned char* entry, std::size_t bytes);

// The first glyph whose entry holds `code`; false when none does, or the font has no table.
bool glyphOfCode(const PsfFont& font, std::uint32_t code, std::size_t& glyph);

} // namespace cellfit
