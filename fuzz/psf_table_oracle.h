// The fuzz targets' own reading of a PSF font's Unicode table, written from the format
// alone, apart from the program's: each glyph's code points, whether its entry has a
// sequence, and whether it is well-formed. Entries end at 0xFFFF (PSF1) or 0xFF (PSF2),
// sequences begin at 0xFFFE or 0xFE; PSF2 code points are UTF-8, which never holds 0xFE
// or 0xFF.
#pragma once

#include "psf/psf_font.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oracle {

struct Entry {
    std::vector<std::uint32_t> codes; // the code points before any sequence
    bool sequence = false;            // a sequence follows them
    bool malformed = false;           // PSF2 bytes that are not UTF-8: of no known meaning
};

// The code point of the well-formed UTF-8 character at `at` (shortest form, at most
// U+10FFFF, no surrogate), moving `at` past it; false, with `at` where it was, for bytes
// that are none.
inline bool utf8Character(const unsigned char*& at, const unsigned char* end, std::uint32_t& code) {
    const unsigned char lead = *at;
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || static_cast<std::size_t>(end - at) < length) {
        return false;
    }
    code = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0U) != 0x80U) {
            return false;
        }
        code = (code << 6U) | (at[i] & 0x3FU);
    }
    constexpr std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    at += length;
    return true;
}

// Each glyph's entry, in glyph order, as many as the table holds.
inline std::vector<Entry> tableEntries(const cellfit::PsfFont& font) {
    std::vector<Entry> entries;
    const unsigned char* at = font.rest;
    const unsigned char* end = font.rest + font.tableBytes;
    while (entries.size() < font.glyphs && at < end) {
        Entry entry;
        if (font.version == cellfit::PsfVersion::Psf1) {
            for (; end - at >= 2; at += 2) {
                const auto code = static_cast<std::uint32_t>(at[0] | (at[1] << 8U));
                if (code == 0xFFFF) {
                    at += 2;
                    break;
                }
                entry.sequence = entry.sequence || code == 0xFFFE;
                if (!entry.sequence) {
                    entry.codes.push_back(code);
                }
            }
        } else {
            const unsigned char* last = at;
            while (last < end && *last != 0xFF) {
                ++last;
            }
            while (at < last) {
                std::uint32_t code = 0;
                if (*at == 0xFE) {
                    entry.sequence = true;
                    ++at;
                } else if (utf8Character(at, last, code)) {
                    if (!entry.sequence) {
                        entry.codes.push_back(code);
                    }
                } else {
                    entry.malformed = true;
                    at = last;
                }
            }
            at = last + 1;
        }
        entries.push_back(entry);
    }
    entries.resize(font.glyphs);
    return entries;
}

} // namespace oracle
