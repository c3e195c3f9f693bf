#include "x11/console_font.h"

#include "psf/unicode_table.h"
#include "utf8/utf8.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <strings.h>

namespace cellfit {
namespace {

constexpr OneByteEncoding oneByteEncodings[] = {
#include "x11/one_byte_tables.inc"
};

bool sameName(std::string_view a, const char* b) {
    const std::size_t length = std::strlen(b);
    return a.size() == length && strncasecmp(a.data(), b, length) == 0;
}

bool isControl(std::uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// The code point a console shows for byte `code` of the font; 0 for none.
std::uint32_t unicodeOfByte(const XFont& font, const OneByteEncoding* encoding,
                            std::uint32_t code) {
    if (encoding != nullptr) {
        return encoding->codes[code];
    }
    return isUnicodeFont(font) && !isControl(code) ? code : 0;
}

// The font's glyph of Unicode's `code`, by its encoding; null where it has none.
const XGlyph* glyphOfUnicode(const XFont& font, const OneByteEncoding* encoding,
                             std::uint32_t code) {
    if (encoding == nullptr) {
        return xGlyphOf(font, code);
    }
    for (std::uint32_t byte = 0; byte < 256 && code != 0; ++byte) {
        if (encoding->codes[byte] == code) {
            return xGlyphOf(font, byte);
        }
    }
    return nullptr;
}

// The table and glyphs of a font like `like`.
XChoiceProblem makeLike(const XFont& font, const PsfFont& like, unsigned char* output,
                        std::size_t room, XConsoleFont& made) {
    const OneByteEncoding* encoding = oneByteEncodingOf(font);
    if (encoding == nullptr && !isUnicodeFont(font)) {
        return XChoiceProblem::UnknownEncoding;
    }
    if (!like.hasTable) {
        return XChoiceProblem::LikeWithoutTable;
    }
    const std::size_t lineBytes = (font.width + 7) / 8;
    const std::size_t glyphBytes = font.height * lineBytes;
    const std::size_t glyphsEnd = plainPsf2HeaderBytes + like.glyphs * glyphBytes;
    const std::size_t table = tableAsPsf2(like, nullptr);
    if (glyphsEnd > room || table > room - glyphsEnd) {
        return XChoiceProblem::TooBig;
    }
    writePsf2Header(like.glyphs, font.width, font.height, true, output);
    const unsigned char* entry = like.rest;
    const unsigned char* end = like.rest + like.tableBytes;
    made = XConsoleFont{glyphsEnd + table, like.glyphs, 0};
    for (std::size_t i = 0; i < like.glyphs; ++i) {
        const std::size_t length = entryLength(like, entry, end);
        EntryCodes codes = entryCodesOf(like, entry, length);
        const XGlyph* glyph = nullptr;
        for (std::uint32_t code = 0; glyph == nullptr && nextEntryCode(codes, code);) {
            glyph = glyphOfUnicode(font, encoding, code);
        }
        unsigned char* cell = output + plainPsf2HeaderBytes + i * glyphBytes;
        if (glyph != nullptr) {
            drawXGlyph(font, *glyph, cell, lineBytes);
        } else {
            std::memset(cell, 0, glyphBytes);
            ++made.blank;
        }
        entry += length;
    }
    (void)tableAsPsf2(like, output + glyphsEnd);
    return XChoiceProblem::None;
}

// 256 glyphs in the font's own order, and the table its encoding gives.
XChoiceProblem makeInOrder(const XFont& font, unsigned char* output, std::size_t room,
                           XConsoleFont& made) {
    if (font.glyphs[font.glyphCount - 1].code > 255) {
        const bool known = isUnicodeFont(font) || oneByteEncodingOf(font) != nullptr;
        return known ? XChoiceProblem::NeedsLike : XChoiceProblem::UnknownEncoding;
    }
    const OneByteEncoding* encoding = oneByteEncodingOf(font);
    const bool hasTable = encoding != nullptr || isUnicodeFont(font);
    const std::size_t lineBytes = (font.width + 7) / 8;
    const std::size_t glyphBytes = font.height * lineBytes;
    const std::size_t glyphsEnd = plainPsf2HeaderBytes + 256 * glyphBytes;
    // a code point in three bytes of UTF-8 at most, and each entry's end
    if (glyphsEnd + (hasTable ? 256 * 4 : 0) > room) {
        return XChoiceProblem::TooBig;
    }
    writePsf2Header(256, font.width, font.height, hasTable, output);
    made = XConsoleFont{glyphsEnd, 256, 0};
    unsigned char* table = output + glyphsEnd;
    for (std::uint32_t code = 0; code < 256; ++code) {
        const XGlyph* glyph = xGlyphOf(font, code);
        unsigned char* cell = output + plainPsf2HeaderBytes + code * glyphBytes;
        if (glyph != nullptr) {
            drawXGlyph(font, *glyph, cell, lineBytes);
        } else {
            std::memset(cell, 0, glyphBytes);
            ++made.blank;
        }
        const std::uint32_t unicode = unicodeOfByte(font, encoding, code);
        if (hasTable && glyph != nullptr && unicode != 0) {
            table += putUtf8(unicode, table);
        }
        if (hasTable) {
            *table++ = psf2EntryEnd;
        }
    }
    made.bytes = static_cast<std::size_t>(table - output);
    return XChoiceProblem::None;
}

} // namespace

const char knownOneByteEncodings[] = "ISO8859-1 to -11 and -13 to -16, KOI8-R, KOI8-U, "
                                     "Microsoft-CP1251, Paratype-PT154 and ISO646.1991-IRV";

const OneByteEncoding* oneByteEncodingOf(const XFont& font) {
    const OneByteEncoding* const end = std::end(oneByteEncodings);
    const OneByteEncoding* found =
        std::find_if(std::begin(oneByteEncodings), end, [&](const OneByteEncoding& encoding) {
            return sameName(font.registry, encoding.registry) &&
                   sameName(font.encoding, encoding.encoding);
        });
    return found == end ? nullptr : found;
}

bool isUnicodeFont(const XFont& font) {
    return sameName(font.registry, "ISO10646");
}

XChoiceProblem makeConsoleFont(const XFont& font, const PsfFont* like, unsigned char* output,
                               std::size_t room, XConsoleFont& made) {
    made = XConsoleFont{};
    return like != nullptr ? makeLike(font, *like, output, room, made)
                           : makeInOrder(font, output, room, made);
}

} // namespace cellfit
