// A PSF font's Unicode table, walked entry by entry: which code points each glyph stands
// for, those before any sequence, which name a glyph of its own.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// The markers of the table: each glyph's entry is code points, then sequences each begun by
// a sequence start, then the entry's end. PSF1 writes them as 16-bit values, PSF2 as bytes
// amid its UTF-8.
constexpr std::uint32_t psf1EntryEnd = 0xFFFF;
constexpr std::uint32_t psf1SequenceStart = 0xFFFE;
constexpr unsigned char psf2EntryEnd = 0xFF;
constexpr unsigned char psf2SequenceStart = 0xFE;

// The length of the entry at `entry`, its end marker included; 0 when `end` comes first.
std::size_t wholeEntryLength(PsfVersion version, const unsigned char* entry,
                             const unsigned char* end);

// The length of a whole table of `glyphs` entries at `table`, `size` bytes long, into
// `length`; false when the bytes end before its last entry does.
bool unicodeTableLength(PsfVersion version, const unsigned char* table, std::size_t size,
                        std::size_t glyphs, std::size_t& length);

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
