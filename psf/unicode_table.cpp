#include "psf/unicode_table.h"

#include "psf/utf8.h"

namespace cellfit {
namespace {

constexpr std::uint32_t psf1EntryEnd = 0xFFFF;
constexpr std::uint32_t psf1SequenceStart = 0xFFFE;
constexpr unsigned char psf2EntryEnd = 0xFF;
constexpr unsigned char psf2SequenceStart = 0xFE;

std::uint32_t little16(const unsigned char* bytes) {
    return bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8U;
}

} // namespace

std::size_t entryLength(const PsfFont& font, const unsigned char* entry, const unsigned char* end) {
    const unsigned char* at = entry;
    if (font.version == PsfVersion::Psf1) {
        while (end - at >= 2) {
            const std::uint32_t code = little16(at);
            at += 2;
            if (code == psf1EntryEnd) {
                break;
            }
        }
    } else {
        while (at < end && *at++ != psf2EntryEnd) {
        }
    }
    return static_cast<std::size_t>(at - entry);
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
    code = nextSetfontCharacter(codes.at, codes.end);
    return true;
}

bool entryHasSequence(const PsfFont& font, const unsigned char* entry, std::size_t bytes) {
    EntryCodes codes = entryCodesOf(font, entry, bytes);
    for (std::uint32_t code = 0; nextEntryCode(codes, code);) {
    }
    if (font.version == PsfVersion::Psf1) {
        return codes.end - codes.at >= 2 && little16(codes.at) == psf1SequenceStart;
    }
    return codes.at != codes.end && *codes.at == psf2SequenceStart;
}

bool glyphOfCode(const PsfFont& font, std::uint32_t code, std::size_t& glyph) {
    if (!font.hasTable) {
        return false;
    }
    const unsigned char* entry = font.rest;
    const unsigned char* end = font.rest + font.tableBytes;
    for (std::size_t g = 0; g < font.glyphs; ++g) {
        const std::size_t bytes = entryLength(font, entry, end);
        EntryCodes codes = entryCodesOf(font, entry, bytes);
        for (std::uint32_t next = 0; nextEntryCode(codes, next);) {
            if (next == code) {
                glyph = g;
                return true;
            }
        }
        entry += bytes;
    }
    return false;
}

} // namespace cellfit
