// PCF: a table of contents, then tables of properties, metrics, bitmaps and encodings,
// each begun by its own format word, which says the byte order of its later numbers.
#include "psf/little_endian.h"
#include "x11/x_cell.h"
#include "x11/x_font.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cellfit {
namespace {

enum PcfType : std::uint32_t {
    properties = 1,
    accelerators = 2,
    metrics = 4,
    bitmaps = 8,
    encodings = 32,
    bdfAccelerators = 256,
};

constexpr std::uint32_t bigEndianBit = 4;
constexpr std::uint32_t leftmostHighBit = 8;
constexpr std::uint32_t compressedMetricsBit = 0x100;
constexpr std::size_t maxTables = 64;
constexpr std::uint32_t noGlyph = 0xFFFF;

// One table, as the table of contents places it; `at` moves as it is read.
struct PcfTable {
    std::size_t start;
    std::size_t end;
    std::uint32_t format;
    std::size_t at;
};

// The next `count` bytes of the table as one number in its byte order, into `value`;
// false where the table ends first.
bool take(const XFont& font, PcfTable& table, std::size_t count, std::uint32_t& value) {
    if (table.end - table.at < count) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = (table.format & bigEndianBit) != 0 ? i : count - 1 - i;
        value = value << 8U | font.bytes[table.at + from];
    }
    table.at += count;
    return true;
}

bool takeSigned16(const XFont& font, PcfTable& table, std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!take(font, table, 2, raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(static_cast<std::int16_t>(static_cast<std::uint16_t>(raw)));
    return true;
}

XProblem malformed(XFont& font, const char* detail) {
    font.detail = detail;
    return XProblem::Malformed;
}

// The table of `type` from the table of contents, its format word read; false when the
// font has none. A table outside the file, or whose format is not the contents', is a
// problem.
XProblem findTable(XFont& font, std::uint32_t type, PcfTable& table, bool& found) {
    found = false;
    const std::uint32_t count = little32(font.bytes + 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        // cppcheck-suppress redundantInitialization ; read at once: cppcheck takes malformed()
        // for a write of font.bytes
        const unsigned char* entry = &font.bytes[8 + std::size_t{i} * 16];
        if (little32(entry) != type) {
            continue;
        }
        const std::size_t size = little32(entry + 8);
        const std::size_t offset = little32(entry + 12);
        // bdftopcf gives some tables a size past their end, even past the file's: a table
        // ends where its size or the file does, and each read is held to that.
        const std::size_t left = offset > font.size ? 0 : font.size - offset;
        if (left < 4 || size < 4) {
            return malformed(font, "a table outside the file");
        }
        table =
            PcfTable{offset, offset + (size < left ? size : left), little32(entry + 4), offset + 4};
        if (little32(font.bytes + offset) != table.format) {
            return malformed(font, "a table whose format is not the one its entry gives");
        }
        found = true;
        return XProblem::None;
    }
    return XProblem::None;
}

XProblem requireTable(XFont& font, std::uint32_t type, PcfTable& table, const char* missing) {
    bool found = false;
    const XProblem problem = findTable(font, type, table, found);
    if (problem == XProblem::None && !found) {
        return malformed(font, missing);
    }
    return problem;
}

// The NUL-ended string at `offset` of the properties' pool; empty where it is none.
bool poolString(const XFont& font, std::size_t pool, std::size_t poolSize, std::uint32_t offset,
                std::string_view& text) {
    if (offset >= poolSize) {
        return false;
    }
    const auto* at =
        reinterpret_cast<const char*>(font.bytes + pool + offset); // NOLINT: the pool's bytes
    const void* end = std::memchr(at, '\0', poolSize - offset);
    if (end == nullptr) {
        return false;
    }
    text = std::string_view(at, static_cast<std::size_t>(static_cast<const char*>(end) - at));
    return true;
}

struct PcfCell {
    bool hasAscent;
    bool hasDescent;
    std::int64_t ascent;
    std::int64_t descent;
};

// The properties: the charset's registry and encoding, and the font's ascent and descent.
XProblem readProperties(XFont& font, PcfCell& cell) {
    PcfTable table{};
    bool found = false;
    XProblem problem = findTable(font, properties, table, found);
    if (problem != XProblem::None || !found) {
        return problem;
    }
    std::uint32_t count = 0;
    if (!take(font, table, 4, count) || count > (table.end - table.at) / 9) {
        return malformed(font, "a properties table cut short");
    }
    const std::size_t entries = table.at;
    table.at += std::size_t{count} * 9 + ((count & 3U) != 0 ? 4 - (count & 3U) : 0);
    std::uint32_t poolSize = 0;
    if (table.at > table.end || !take(font, table, 4, poolSize) ||
        poolSize > table.end - table.at) {
        return malformed(font, "a properties table cut short");
    }
    const std::size_t pool = table.at;
    for (std::uint32_t i = 0; i < count; ++i) {
        PcfTable entry{table.start, table.end, table.format, entries + std::size_t{i} * 9};
        std::uint32_t nameOffset = 0;
        std::uint32_t value = 0;
        (void)take(font, entry, 4, nameOffset);
        const bool isString = font.bytes[entry.at++] != 0;
        (void)take(font, entry, 4, value);
        std::string_view name;
        std::string_view text;
        if (!poolString(font, pool, poolSize, nameOffset, name) ||
            (isString && !poolString(font, pool, poolSize, value, text))) {
            return malformed(font, "a property's name or value outside its strings");
        }
        if (isString && name == "CHARSET_REGISTRY") {
            font.registry = text;
        } else if (isString && name == "CHARSET_ENCODING") {
            font.encoding = text;
        } else if (!isString && (name == "FONT_ASCENT" || name == "FONT_DESCENT")) {
            const auto number = std::int64_t{static_cast<std::int32_t>(value)};
            (name == "FONT_ASCENT" ? cell.ascent : cell.descent) = number;
            (name == "FONT_ASCENT" ? cell.hasAscent : cell.hasDescent) = true;
        }
    }
    return XProblem::None;
}

// The ascent and descent of the accelerators, where the properties gave none.
XProblem readAccelerators(XFont& font, PcfCell& cell) {
    if (cell.hasAscent && cell.hasDescent) {
        return XProblem::None;
    }
    PcfTable table{};
    bool found = false;
    XProblem problem = findTable(font, bdfAccelerators, table, found);
    if (problem == XProblem::None && !found) {
        problem = findTable(font, accelerators, table, found);
    }
    if (problem != XProblem::None) {
        return problem;
    }
    std::uint32_t ascent = 0;
    std::uint32_t descent = 0;
    table.at += 8; // the flags, a byte each, and a byte of padding
    if (!found || table.at > table.end || !take(font, table, 4, ascent) ||
        !take(font, table, 4, descent)) {
        return malformed(font, "neither FONT_ASCENT and FONT_DESCENT nor accelerators");
    }
    cell.ascent = cell.hasAscent ? cell.ascent : static_cast<std::int32_t>(ascent);
    cell.descent = cell.hasDescent ? cell.descent : static_cast<std::int32_t>(descent);
    return XProblem::None;
}

// The metrics of glyph `index`: its box, and its advance.
struct PcfMetrics {
    PcfTable table;
    bool compressed;
    std::size_t count;
};

bool glyphMetrics(const XFont& font, const PcfMetrics& metrics, std::size_t index, XGlyph& glyph,
                  std::int32_t& advance) {
    std::int32_t values[5] = {};
    PcfTable at = metrics.table;
    if (metrics.compressed) {
        at.at += index * 5;
        for (std::size_t i = 0; i < 5; ++i) {
            values[i] = static_cast<std::int32_t>(font.bytes[at.at + i]) - 0x80;
        }
    } else {
        at.at += index * 12;
        for (std::int32_t& value : values) {
            (void)takeSigned16(font, at, value);
        }
    }
    // left and right bearing, advance, ascent and descent
    glyph.left = values[0];
    glyph.width = values[1] - values[0];
    advance = values[2];
    glyph.top = values[3];
    glyph.height = values[3] + values[4];
    return glyph.width >= 0 && glyph.height >= 0;
}

XProblem readMetrics(XFont& font, PcfMetrics& metrics) {
    XProblem problem = requireTable(font, PcfType::metrics, metrics.table, "no metrics table");
    if (problem != XProblem::None) {
        return problem;
    }
    metrics.compressed = (metrics.table.format & compressedMetricsBit) != 0;
    std::uint32_t count = 0;
    const bool counted = take(font, metrics.table, metrics.compressed ? 2 : 4, count);
    const std::size_t each = metrics.compressed ? 5 : 12;
    if (!counted || count > (metrics.table.end - metrics.table.at) / each) {
        return malformed(font, "a metrics table cut short");
    }
    metrics.count = count;
    return XProblem::None;
}

// The bitmaps: each glyph's offset in the data, and the data of the font's padding.
struct PcfBitmaps {
    PcfTable table;
    std::size_t count;
    std::size_t offsets;
};

XProblem readBitmaps(XFont& font, PcfBitmaps& bitmaps, std::size_t glyphs) {
    XProblem problem = requireTable(font, PcfType::bitmaps, bitmaps.table, "no bitmaps table");
    if (problem != XProblem::None) {
        return problem;
    }
    PcfTable& table = bitmaps.table;
    std::uint32_t count = 0;
    if (!take(font, table, 4, count) || count > (table.end - table.at) / 4) {
        return malformed(font, "a bitmaps table cut short");
    }
    if (count != glyphs) {
        return malformed(font, "metrics of one count of glyphs and bitmaps of another");
    }
    bitmaps.count = count;
    bitmaps.offsets = table.at;
    table.at += std::size_t{count} * 4;
    std::uint32_t sizes[4] = {};
    for (std::uint32_t& size : sizes) {
        if (!take(font, table, 4, size)) {
            return malformed(font, "a bitmaps table cut short");
        }
    }
    const std::uint32_t dataSize = sizes[table.format & 3U];
    if (dataSize > table.end - table.at) {
        return malformed(font, "a bitmaps table cut short");
    }
    font.rowPad = std::size_t{1} << (table.format & 3U);
    font.unitBytes = std::size_t{1} << (table.format >> 4U & 3U);
    font.leftmostHigh = (table.format & leftmostHighBit) != 0;
    // Rows are read in the order of their bits: where the bytes of a unit are in the other
    // order, each unit is read from its end.
    font.reverseUnits =
        font.unitBytes > 1 && ((table.format & bigEndianBit) != 0) != font.leftmostHigh;
    // Units reversed across rows of fewer bytes are no layout X draws.
    if (font.reverseUnits && font.unitBytes > font.rowPad) {
        return malformed(font, "scan units, their bytes reversed, wider than the rows' padding");
    }
    font.bitsStart = table.at;
    font.bitsEnd = table.at + dataSize;
    return XProblem::None;
}

// The glyph of `index`, its bits within the data, its rows, and, where units are reversed,
// the unit its last row ends in.
XProblem takeGlyph(XFont& font, const PcfMetrics& metrics, const PcfBitmaps& bitmaps,
                   std::size_t index, XGlyph& glyph, std::int32_t& advance) {
    if (index >= metrics.count) {
        return malformed(font, "a code of a glyph the font does not have");
    }
    if (!glyphMetrics(font, metrics, index, glyph, advance)) {
        return malformed(font, "a glyph's box of negative size");
    }
    PcfTable at{bitmaps.table.start, bitmaps.table.end, bitmaps.table.format,
                bitmaps.offsets + index * 4};
    std::uint32_t offset = 0;
    (void)take(font, at, 4, offset);
    const std::size_t data = font.bitsEnd - font.bitsStart;
    const std::size_t stride = ((static_cast<std::size_t>(glyph.width) + 7) / 8 + font.rowPad - 1) /
                               font.rowPad * font.rowPad;
    std::size_t bytes = stride * static_cast<std::size_t>(glyph.height);
    if (font.reverseUnits) {
        bytes = (offset + bytes + font.unitBytes - 1) / font.unitBytes * font.unitBytes - offset;
    }
    if (offset > data || bytes > data - offset) {
        return malformed(font, "a glyph's bitmap outside the bitmaps table");
    }
    glyph.bits = static_cast<std::uint32_t>(font.bitsStart + offset);
    return XProblem::None;
}

// The encodings: a glyph's index for each code, row by row of the first byte.
XProblem readEncodings(XFont& font, const PcfMetrics& metrics, const PcfBitmaps& bitmaps,
                       std::size_t& count) {
    PcfTable table{};
    XProblem problem = requireTable(font, PcfType::encodings, table, "no encodings table");
    if (problem != XProblem::None) {
        return problem;
    }
    std::uint32_t limits[5] = {}; // first and last byte 2, first and last byte 1, default
    for (std::uint32_t& limit : limits) {
        if (!take(font, table, 2, limit)) {
            return malformed(font, "an encodings table cut short");
        }
    }
    if (limits[0] > limits[1] || limits[2] > limits[3] || limits[1] > 255 || limits[3] > 255) {
        return malformed(font, "an encodings table of codes out of their range");
    }
    for (std::uint32_t first = limits[2]; first <= limits[3]; ++first) {
        for (std::uint32_t second = limits[0]; second <= limits[1]; ++second) {
            std::uint32_t index = 0;
            if (!take(font, table, 2, index)) {
                return malformed(font, "an encodings table cut short");
            }
            if (index == noGlyph) {
                continue;
            }
            XGlyph glyph{first << 8U | second, 0, 0, 0, 0, 0};
            std::int32_t advance = 0;
            problem = takeGlyph(font, metrics, bitmaps, index, glyph, advance);
            if (problem != XProblem::None) {
                return problem;
            }
            if (!sameWidth(font, count, advance)) {
                return XProblem::MixedWidths;
            }
            font.glyphs[count++] = glyph;
        }
    }
    return XProblem::None;
}

} // namespace

XProblem readPcf(const unsigned char* bytes, std::size_t size, XGlyph* glyphs, XFont& font) {
    font = startXFont(XForm::Pcf, bytes, size, glyphs);
    if (!hasPcfMagic(bytes, size)) {
        return XProblem::NotX;
    }
    if (size < 8 || size > UINT32_MAX) {
        return malformed(font, "a table of contents cut short");
    }
    const std::uint32_t tables = little32(bytes + 4);
    if (tables > maxTables || tables > (size - 8) / 16) {
        return malformed(font, "a table of contents cut short");
    }
    PcfCell cell{};
    PcfMetrics metrics{};
    PcfBitmaps bitmaps{};
    std::size_t count = 0;
    XProblem problem = readProperties(font, cell);
    if (problem == XProblem::None) {
        problem = readAccelerators(font, cell);
    }
    if (problem == XProblem::None) {
        problem = readMetrics(font, metrics);
    }
    if (problem == XProblem::None) {
        problem = readBitmaps(font, bitmaps, metrics.count);
    }
    if (problem == XProblem::None) {
        problem = readEncodings(font, metrics, bitmaps, count);
    }
    if (problem != XProblem::None) {
        return problem;
    }
    if (count == 0) {
        return XProblem::NoGlyphs;
    }
    orderGlyphs(font, count);
    return takeCell(font, static_cast<std::int64_t>(font.widths[0]), cell.ascent, cell.descent);
}

} // namespace cellfit
