// BDF: text, one keyword and its values a line; the font's properties, then each glyph's
// code, advance, box and rows of hex digits, between STARTCHAR and ENDCHAR.
#include "x11/x_cell.h"
#include "x11/x_font.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cellfit {
namespace {

// The line being read: its text without its end, and where the next one starts.
struct BdfReader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t next; // the offset of the line after this one
    std::size_t start;
    std::string_view text;
    std::size_t number; // from 1
};

// Moves to the next line; false at the end of the bytes.
bool nextLine(BdfReader& reader) {
    if (reader.next >= reader.size) {
        return false;
    }
    reader.start = reader.next;
    const auto* at =
        reinterpret_cast<const char*>(reader.bytes + reader.start); // NOLINT: the text's bytes
    const std::size_t left = reader.size - reader.start;
    const void* end = std::memchr(at, '\n', left);
    std::size_t length =
        end == nullptr ? left : static_cast<std::size_t>(static_cast<const char*>(end) - at);
    reader.next = reader.start + length + (end == nullptr ? 0 : 1);
    if (length != 0 && at[length - 1] == '\r') {
        --length;
    }
    reader.text = std::string_view(at, length);
    ++reader.number;
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The line's first word.
std::string_view keywordOf(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length])) {
        ++length;
    }
    return {text.data(), length};
}

// What follows the line's keyword, the blanks before it passed over.
std::string_view valuesOf(std::string_view text) {
    std::size_t at = keywordOf(text).size();
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    text.remove_prefix(at);
    return text;
}

// Moves to the next line that is neither blank nor a comment; false at the end.
bool nextKeywordLine(BdfReader& reader) {
    while (nextLine(reader)) {
        const std::string_view keyword = keywordOf(reader.text);
        if (!keyword.empty() && keyword != "COMMENT") {
            return true;
        }
    }
    return false;
}

// `count` whole numbers of at most `bound` each way from `values` into `numbers`, and
// nothing after them but blanks; false where they are not.
bool readNumbers(std::string_view values, std::int64_t bound, std::int64_t* numbers,
                 std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        while (at < values.size() && isBlank(values[at])) {
            ++at;
        }
        const bool negative = at < values.size() && values[at] == '-';
        at += negative ? 1 : 0;
        const std::size_t digits = at;
        std::int64_t value = 0;
        for (; at < values.size() && values[at] >= '0' && values[at] <= '9'; ++at) {
            value = value * 10 + (values[at] - '0');
            if (value > bound) {
                return false;
            }
        }
        if (at == digits || (at < values.size() && !isBlank(values[at]))) {
            return false;
        }
        numbers[i] = negative ? -value : value;
    }
    for (; at < values.size(); ++at) {
        if (!isBlank(values[at])) {
            return false;
        }
    }
    return true;
}

// A property's string value: what its quotes hold, or the value as it is, unquoted.
std::string_view unquoted(std::string_view value) {
    while (!value.empty() && isBlank(value.back())) {
        value.remove_suffix(1);
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return {value.data() + 1, value.size() - 2};
    }
    return value;
}

constexpr std::int64_t numberBound = 0x7FFFFFFF;

// The font's own lines, before its glyphs.
struct BdfHeader {
    bool hasAscent;
    bool hasDescent;
    bool hasBox;
    bool hasAdvance;
    std::int64_t ascent;
    std::int64_t descent;
    std::int64_t box[4];
    std::int64_t advance; // DWIDTH of the whole font, where glyphs give none
    std::int64_t chars;
};

XProblem malformed(XFont& font, const BdfReader& reader, const char* detail) {
    font.line = reader.number;
    font.detail = detail;
    return XProblem::Malformed;
}

// The properties, from STARTPROPERTIES on to ENDPROPERTIES.
XProblem readProperties(BdfReader& reader, XFont& font, BdfHeader& header) {
    while (nextKeywordLine(reader)) {
        const std::string_view keyword = keywordOf(reader.text);
        const std::string_view values = valuesOf(reader.text);
        if (keyword == "ENDPROPERTIES") {
            return XProblem::None;
        }
        if (keyword == "FONT_ASCENT" || keyword == "FONT_DESCENT") {
            std::int64_t value = 0;
            if (!readNumbers(values, maxXBox, &value, 1)) {
                return malformed(font, reader, "its value is no number of the font's size");
            }
            (keyword == "FONT_ASCENT" ? header.ascent : header.descent) = value;
            (keyword == "FONT_ASCENT" ? header.hasAscent : header.hasDescent) = true;
        } else if (keyword == "CHARSET_REGISTRY") {
            font.registry = unquoted(values);
        } else if (keyword == "CHARSET_ENCODING") {
            font.encoding = unquoted(values);
        }
    }
    return malformed(font, reader, "the font ends before ENDPROPERTIES");
}

// The lines from STARTFONT to CHARS.
XProblem readHeader(BdfReader& reader, XFont& font, BdfHeader& header) {
    while (nextKeywordLine(reader)) {
        const std::string_view keyword = keywordOf(reader.text);
        const std::string_view values = valuesOf(reader.text);
        if (keyword == "CHARS") {
            if (!readNumbers(values, numberBound, &header.chars, 1) || header.chars < 0) {
                return malformed(font, reader, "CHARS needs the count of glyphs");
            }
            return XProblem::None;
        }
        if (keyword == "FONTBOUNDINGBOX") {
            if (!readNumbers(values, maxXBox, header.box, 4)) {
                return malformed(font, reader, "FONTBOUNDINGBOX needs four numbers");
            }
            header.hasBox = true;
        } else if (keyword == "DWIDTH") {
            std::int64_t advance[2] = {};
            if (!readNumbers(values, maxXBox, advance, 2)) {
                return malformed(font, reader, "DWIDTH needs two numbers");
            }
            header.advance = advance[0];
            header.hasAdvance = true;
        } else if (keyword == "STARTPROPERTIES") {
            const XProblem problem = readProperties(reader, font, header);
            if (problem != XProblem::None) {
                return problem;
            }
        } else if (keyword == "STARTCHAR" || keyword == "ENDFONT") {
            return malformed(font, reader, "a glyph before CHARS");
        }
    }
    return malformed(font, reader, "the font ends before CHARS");
}

// A glyph as its lines give it.
struct BdfGlyph {
    bool hasCode;
    bool hasAdvance;
    bool hasBox;
    std::int64_t code;
    std::int64_t advance;
    std::int64_t box[4];
};

// The rows of hex digits of a glyph `width` pixels wide, each of a whole number of bytes.
XProblem readRows(BdfReader& reader, XFont& font, const BdfGlyph& glyph) {
    const auto digits = static_cast<std::size_t>((glyph.box[0] + 7) / 8 * 2);
    for (std::int64_t row = 0; row < glyph.box[1]; ++row) {
        if (!nextLine(reader)) {
            return malformed(font, reader, "the font ends amid a glyph's rows");
        }
        if (reader.text.size() < digits) {
            return malformed(font, reader, "a row of fewer hex digits than its glyph is wide");
        }
        for (std::size_t i = 0; i < reader.text.size(); ++i) {
            const char c = reader.text[i];
            const bool hex =
                (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex && !(i >= digits && isBlank(c))) {
                return malformed(font, reader, "a row that is not hex digits");
            }
        }
    }
    return XProblem::None;
}

// One glyph, from its STARTCHAR to its ENDCHAR, into `glyph`; `bits` its first row.
XProblem readGlyph(BdfReader& reader, XFont& font, BdfGlyph& glyph, std::size_t& bits) {
    while (nextKeywordLine(reader)) {
        const std::string_view keyword = keywordOf(reader.text);
        const std::string_view values = valuesOf(reader.text);
        if (keyword == "BITMAP") {
            if (!glyph.hasCode || !glyph.hasBox) {
                return malformed(font, reader, "a glyph without its ENCODING or BBX");
            }
            bits = reader.next;
            const XProblem problem = readRows(reader, font, glyph);
            if (problem != XProblem::None) {
                return problem;
            }
            if (!nextKeywordLine(reader) || keywordOf(reader.text) != "ENDCHAR") {
                return malformed(font, reader, "ENDCHAR expected after a glyph's rows");
            }
            return XProblem::None;
        }
        if (keyword == "ENCODING") {
            std::int64_t codes[2] = {};
            if (!readNumbers(values, numberBound, codes, 1) &&
                !readNumbers(values, numberBound, codes, 2)) {
                return malformed(font, reader, "ENCODING needs a code");
            }
            glyph.code = codes[0];
            glyph.hasCode = true;
        } else if (keyword == "DWIDTH") {
            std::int64_t advance[2] = {};
            if (!readNumbers(values, maxXBox, advance, 2)) {
                return malformed(font, reader, "DWIDTH needs two numbers");
            }
            glyph.advance = advance[0];
            glyph.hasAdvance = true;
        } else if (keyword == "BBX") {
            if (!readNumbers(values, maxXBox, glyph.box, 4) || glyph.box[0] < 0 ||
                glyph.box[1] < 0) {
                return malformed(font, reader, "BBX needs a width, a height and two offsets");
            }
            glyph.hasBox = true;
        } else if (keyword == "STARTCHAR" || keyword == "ENDCHAR" || keyword == "ENDFONT") {
            return malformed(font, reader, "a glyph without BITMAP");
        }
    }
    return malformed(font, reader, "the font ends amid a glyph");
}

// The glyphs, from CHARS to ENDFONT, the encoded ones into the font's table.
XProblem readGlyphs(BdfReader& reader, XFont& font, const BdfHeader& header, std::size_t& count) {
    std::int64_t read = 0;
    while (nextKeywordLine(reader)) {
        const std::string_view keyword = keywordOf(reader.text);
        if (keyword == "ENDFONT") {
            if (read != header.chars) {
                return malformed(font, reader, "CHARS counts other than the glyphs there are");
            }
            return XProblem::None;
        }
        if (keyword != "STARTCHAR") {
            return malformed(font, reader, "STARTCHAR or ENDFONT expected");
        }
        BdfGlyph glyph{false, header.hasAdvance, false, 0, header.advance, {}};
        std::size_t bits = 0;
        const XProblem problem = readGlyph(reader, font, glyph, bits);
        if (problem != XProblem::None) {
            return problem;
        }
        ++read;
        if (glyph.code < 0) {
            continue; // no code: a glyph no text reaches
        }
        if (!glyph.hasAdvance) {
            return malformed(font, reader, "a glyph without DWIDTH");
        }
        if (count == maxXGlyphs) {
            return XProblem::TooManyGlyphs;
        }
        if (!sameWidth(font, count, glyph.advance)) {
            return XProblem::MixedWidths;
        }
        font.glyphs[count++] = XGlyph{static_cast<std::uint32_t>(glyph.code),
                                      static_cast<std::uint32_t>(bits),
                                      static_cast<std::int32_t>(glyph.box[0]),
                                      static_cast<std::int32_t>(glyph.box[1]),
                                      static_cast<std::int32_t>(glyph.box[2]),
                                      static_cast<std::int32_t>(glyph.box[3] + glyph.box[1])};
    }
    return malformed(font, reader, "the font ends before ENDFONT");
}

} // namespace

XProblem readBdf(const unsigned char* bytes, std::size_t size, XGlyph* glyphs, XFont& font) {
    font = startXFont(XForm::Bdf, bytes, size, glyphs);
    font.rowPad = 1;
    font.unitBytes = 1;
    font.leftmostHigh = true;
    if (!hasBdfMagic(bytes, size)) {
        return XProblem::NotX;
    }
    // The offsets of glyphs' rows are 32 bits; the font file's bound is far below.
    if (size > UINT32_MAX) {
        font.detail = "larger than 4 GiB";
        return XProblem::Malformed;
    }
    BdfReader reader{bytes, size, 0, 0, {}, 0};
    (void)nextLine(reader);
    BdfHeader header{};
    XProblem problem = readHeader(reader, font, header);
    std::size_t count = 0;
    if (problem == XProblem::None) {
        problem = readGlyphs(reader, font, header, count);
    }
    if (problem != XProblem::None) {
        return problem;
    }
    if (count == 0) {
        return XProblem::NoGlyphs;
    }
    if (!header.hasAscent || !header.hasDescent) {
        if (!header.hasBox) {
            font.line = 0;
            font.detail = "neither FONT_ASCENT and FONT_DESCENT nor FONTBOUNDINGBOX";
            return XProblem::Malformed;
        }
        header.ascent = header.hasAscent ? header.ascent : header.box[1] + header.box[3];
        header.descent = header.hasDescent ? header.descent : -header.box[3];
    }
    orderGlyphs(font, count);
    return takeCell(font, static_cast<std::int64_t>(font.widths[0]), header.ascent, header.descent);
}

} // namespace cellfit
