#include "psf/unicode_table.h"

#include "psf/little_endian.h"
#include "utf8/utf8.h"

#include <cstring>

namespace cellfit {

std::size_t entryLength(const PsfFont& font, const unsigned char* entry, const unsigned char* end) {
    const std::size_t bytes = wholeEntryLength(font.version, entry, end);
    return bytes != 0 ? bytes : static_cast<std::size_t>(end - entry);
}

EntryCodes entryCodesOf(const PsfFont& font, const unsigned char* entry, std::size_t bytes) {
    return EntryCodes{font.version, entry, entry + bytes};
}

bool nextEntryCode(EntryCodes& codes, std::uint32_t& code) {
    if (codes.version == PsfVersion::Psf1) {
        if (codes.end - codes.at < 2) {
            return false;
        }
        code = little16(codes.at);
        if (code == psf1SequenceStart || code == psf1EntryEnd) {
            return false;
        }
        codes.at += 2;
        return true;
    }
    if (codes.at == codes.end || *codes.at == psf2SequenceStart || *codes.at == psf2EntryEnd) {
        return false;
    }
    const Utf8Character read = readSetfontCharacter(codes.at, codes.end);
    code = read.code;
    codes.at += read.length;
    return true;
}

bool entryHasSequence(const PsfFont& font, const unsigned char* entry, std::size_t bytes) {
    EntryCodes codes = entryCodesOf(font, entry, bytes);
    // The loop is empty on purpose: it only moves the cursor past the single code points.
    for (std::uint32_t code = 0; nextEntryCode(codes, code);) {
    }
    if (font.version == PsfVersion::Psf1) {
        return codes.end - codes.at >= 2 && little16(codes.at) == psf1SequenceStart;
    }
    return codes.at != codes.end && *codes.at == psf2SequenceStart;
}

void indexGlyphs(const PsfFont& font, GlyphIndex& index) {
    std::memset(index.glyphAfter, 0, sizeof index.glyphAfter);
    if (!font.hasTable) {
        return;
    }
    const unsigned char* entry = font.rest;
    const unsigned char* end = font.rest + font.tableBytes;
    for (std::size_t g = 0; g < font.glyphs; ++g) {
        const std::size_t bytes = entryLength(font, entry, end);
        EntryCodes codes = entryCodesOf(font, entry, bytes);
        for (std::uint32_t code = 0; nextEntryCode(codes, code);) {
            if (code < indexedCodes && index.glyphAfter[code] == 0) {
                index.glyphAfter[code] = static_cast<std::uint32_t>(g + 1);
            }
        }
        entry += bytes;
    }
}

bool glyphOfCode(const GlyphIndex& index, std::uint32_t code, std::size_t& glyph) {
    if (code >= indexedCodes || index.glyphAfter[code] == 0) {
        return false;
    }
    glyph = index.glyphAfter[code] - 1;
    return true;
}

} // namespace cellfit
