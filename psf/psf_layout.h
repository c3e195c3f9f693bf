// The PSF formats' layout, as their files hold it: the magics, the headers' fields and
// flags, and the Unicode table's markers, with the walk that finds where each entry and the
// whole table end. The font read from them is psf_font.h's.
#pragma once

#include "psf/little_endian.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

enum class PsfVersion : unsigned char { Psf1, Psf2 };

inline constexpr unsigned char psf1Magic[] = {0x36, 0x04};
inline constexpr unsigned char psf2Magic[] = {0x72, 0xb5, 0x4a, 0x86};

inline constexpr std::size_t psf1HeaderBytes = 4;
inline constexpr unsigned psf1Has512 = 0x01;
inline constexpr unsigned psf1HasTable = 0x02;
inline constexpr unsigned psf1HasSequences = 0x04;
inline constexpr std::size_t psf1Width = 8;

inline constexpr std::size_t psf2HeaderBytes = 32;
inline constexpr std::uint32_t psf2HasTable = 0x01;

// The PSF2 header's 32-bit little-endian numbers, by their offset in it.
enum class Psf2Field : std::size_t {
    Version = 4,
    HeaderSize = 8,
    Flags = 12,
    Length = 16,
    CharSize = 20,
    Height = 24,
    Width = 28,
};

inline std::uint32_t fieldOf(const unsigned char* header, Psf2Field field) {
    return little32(header + static_cast<std::size_t>(field));
}

inline void putField(unsigned char* header, Psf2Field field, std::size_t value) {
    unsigned char* bytes = header + static_cast<std::size_t>(field);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8U * static_cast<unsigned>(i)));
    }
}

// The markers of the table: each glyph's entry is code points, then sequences each begun by
// a sequence start, then the entry's end. PSF1 writes them as 16-bit values, PSF2 as bytes
// amid its UTF-8.
inline constexpr std::uint32_t psf1EntryEnd = 0xFFFF;
inline constexpr std::uint32_t psf1SequenceStart = 0xFFFE;
inline constexpr unsigned char psf2EntryEnd = 0xFF;
inline constexpr unsigned char psf2SequenceStart = 0xFE;

// The length of the entry at `entry`, its end marker included; 0 when `end` comes first.
std::size_t wholeEntryLength(PsfVersion version, const unsigned char* entry,
                             const unsigned char* end);

// The length of a whole table of `glyphs` entries at `table`, `size` bytes long, into
// `length`; false when the bytes end before its last entry does.
bool unicodeTableLength(PsfVersion version, const unsigned char* table, std::size_t size,
                        std::size_t glyphs, std::size_t& length);

} // namespace cellfit
