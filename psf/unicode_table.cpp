#include "psf/unicode_table.h"

namespace cellfit {
namespace {

constexpr std::uint32_t psf1EntryEnd = 0xFFFF;
constexpr std::uint32_t psf1SequenceStart = 0xFFFE;
constexpr unsigned char psf2EntryEnd = 0xFF;
constexpr unsigned char psf2SequenceStart = 0xFE;

std::uint32_t little16(const unsigned char* bytes) {
    return bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8U;
}

// The code point of the UTF-8 character at `at`, which is moved past it, as setfont reads
// UTF-8 (forms of up to six bytes); 0xFFFD for bytes that are none.
std::uint32_t nextUtf8(const unsigned char*& at, const unsigned char* end) {
    const unsigned char lead = *at++;
    int continuations = utf8Continuations(lead);
    if (continuations == 0) {
        return lead;
    }
    if (continuations < 0 || end - at < continuations) {
        return 0xFFFD;
    }
    std::uint32_t code = lead & (0x3FU >> static_cast<unsigned>(continuations));
    for (; continuations > 0; --continuations) {
        code = code << 6U | (*at++ & 0x3FU);
    }
    return code;
}

} // namespace

int utf8Continuations(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    if (lead < 0xC0) {
        return -1;
    }
    int continuations = 1;
    for (unsigned bit = 0x20; (lead & bit) != 0 && continuations < 5; bit >>= 1U) {
        ++continuations;
    }
    return continuations;
}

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
    code = nextUtf8(codes.at, codes.end);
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
