#include "psf/psf_layout.h"

#include <cstring>

namespace cellfit {

std::size_t wholeEntryLength(PsfVersion version, const unsigned char* entry,
                             const unsigned char* end) {
    if (version == PsfVersion::Psf2) {
        const void* last = std::memchr(entry, psf2EntryEnd, static_cast<std::size_t>(end - entry));
        return last == nullptr
                   ? 0
                   : static_cast<std::size_t>(static_cast<const unsigned char*>(last) - entry) + 1;
    }
    for (const unsigned char* at = entry; end - at >= 2; at += 2) {
        if (little16(at) == psf1EntryEnd) {
            return static_cast<std::size_t>(at + 2 - entry);
        }
    }
    return 0;
}

bool unicodeTableLength(PsfVersion version, const unsigned char* table, std::size_t size,
                        std::size_t glyphs, std::size_t& length) {
    const unsigned char* at = table;
    for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
        const std::size_t bytes = wholeEntryLength(version, at, table + size);
        if (bytes == 0) {
            return false;
        }
        at += bytes;
    }
    length = static_cast<std::size_t>(at - table);
    return true;
}

} // namespace cellfit
