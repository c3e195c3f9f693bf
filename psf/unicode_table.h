// A PSF font's Unicode table, walked entry by entry: which code points each glyph stands
// for, those before any sequence, which name a glyph of its own.
#pragma once

#include "psf/psf_font.h"
#include "psf/psf_layout.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// The length of the entry at `entry`, its end marker included, within `end`: all that is
// left when its end marker is not.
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

// Each code point's glyph in a font, found by one walk of its table, so that a text is
// looked up in time of its length, not walked through the whole table for each character.
// Only a character UTF-8 can hold is looked up (up to U+10FFFF); a code past it, which
// setfont reads in a table, names nothing typed.
constexpr std::size_t indexedCodes = 0x110000;
struct GlyphIndex {
    std::uint32_t glyphAfter[indexedCodes]; // the glyph of each code point plus 1; 0 for none
};

// Fills `index` from the table of `font`: each code point's glyph is the first whose entry
// holds it before any sequence. Nothing is found in a font without a table.
void indexGlyphs(const PsfFont& font, GlyphIndex& index);

// The glyph `index` has for `code` into `glyph`; false when it has none.
bool glyphOfCode(const GlyphIndex& index, std::uint32_t code, std::size_t& glyph);

} // namespace cellfit
