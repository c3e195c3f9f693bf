#include "psf/little_endian.h"
#include "x11/console_font.h"
#include "x11/x_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace cellfit {
namespace {

using Bytes = std::vector<unsigned char>;

XGlyph glyphTable[maxXGlyphs];

void put32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void put16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void set32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A PCF font of two glyphs, 'A' and 'B', 8 wide in a cell of 6 lines above the baseline and
// 2 below, every number little-endian, its rows a byte each, most significant bit leftmost.
// Its tables: properties, metrics, bitmaps, encodings, whose entries are at 8 + 16 * i.
Bytes smallPcf() {
    Bytes properties;
    put32(properties, 0); // format
    put32(properties, 4); // count
    const char pool[] = "FONT_ASCENT\0FONT_DESCENT\0CHARSET_REGISTRY\0ISO8859\0CHARSET_ENCODING\0"
                        "1";
    const std::uint32_t names[] = {0, 12, 25, 50};
    const std::uint32_t values[] = {6, 2, 42, 67};
    for (int i = 0; i < 4; ++i) {
        put32(properties, names[i]);
        properties.push_back(i >= 2 ? 1 : 0);
        put32(properties, values[i]);
    }
    put32(properties, sizeof pool);
    properties.insert(properties.end(), pool, pool + sizeof pool);

    Bytes metrics;
    put32(metrics, 0);
    put32(metrics, 2);
    for (int glyph = 0; glyph < 2; ++glyph) {
        for (const std::uint32_t value : {0U, 8U, 8U, 6U, 0U, 0U}) {
            put16(metrics, value); // left, right, advance, ascent, descent, attributes
        }
    }

    Bytes bitmaps;
    put32(bitmaps, 8); // rows of one byte, bits from the left
    put32(bitmaps, 2);
    put32(bitmaps, 0);
    put32(bitmaps, 6);
    for (int i = 0; i < 4; ++i) {
        put32(bitmaps, 12);
    }
    const unsigned char rows[] = {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42,
                                  0x7C, 0x42, 0x7C, 0x42, 0x42, 0x7C};
    bitmaps.insert(bitmaps.end(), std::begin(rows), std::end(rows));

    Bytes encodings;
    put32(encodings, 0);
    for (const std::uint32_t value : {0x41U, 0x42U, 0U, 0U, 0U, 0U, 1U}) {
        put16(encodings, value); // byte 2 from, to; byte 1 from, to; default; the glyphs
    }

    Bytes font = {1, 'f', 'c', 'p'};
    put32(font, 4);
    std::uint32_t offset = 8 + 4 * 16;
    const Bytes* tables[] = {&properties, &metrics, &bitmaps, &encodings};
    const std::uint32_t types[] = {1, 4, 8, 32};
    for (int i = 0; i < 4; ++i) {
        put32(font, types[i]);
        const std::uint32_t format = little32(tables[i]->data());
        put32(font, format);
        put32(font, static_cast<std::uint32_t>(tables[i]->size()));
        put32(font, offset);
        offset += static_cast<std::uint32_t>(tables[i]->size());
    }
    for (const Bytes* table : tables) {
        font.insert(font.end(), table->begin(), table->end());
    }
    return font;
}

std::size_t tableOffset(const Bytes& font, int table) {
    return font[8 + 16 * table + 12] | font[8 + 16 * table + 13] << 8;
}

std::string reasonOf(XProblem problem, const XFont& font) {
    char text[256];
    describeXProblem(problem, font, text, sizeof text);
    return text;
}

std::string readPcfReason(const Bytes& bytes) {
    XFont font{};
    return reasonOf(readPcf(bytes.data(), bytes.size(), glyphTable, font), font);
}

TEST(XFont, SmallPcfReadsAndDrawsItsGlyphsInTheCell) {
    const Bytes bytes = smallPcf();
    XFont font{};
    ASSERT_EQ(readPcf(bytes.data(), bytes.size(), glyphTable, font), XProblem::None);
    EXPECT_EQ(font.width, 8U);
    EXPECT_EQ(font.height, 8U);
    EXPECT_EQ(font.registry, "ISO8859");
    EXPECT_EQ(font.encoding, "1");
    ASSERT_EQ(font.glyphCount, 2U);
    const XGlyph* b = xGlyphOf(font, 'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(xGlyphOf(font, 'C'), nullptr);
    unsigned char cell[8];
    drawXGlyph(font, *b, cell, 1);
    const unsigned char expected[8] = {0x7C, 0x42, 0x7C, 0x42, 0x42, 0x7C, 0, 0};
    EXPECT_EQ(std::memcmp(cell, expected, 8), 0);
}

// Each hostile change of the small font, and the reason it is refused with.
struct HostilePcf {
    const char* what;
    std::function<void(Bytes&)> change;
    const char* reason;
};

TEST(XFont, HostilePcfHeadersAreRefusedWithTheirReason) {
    const Bytes good = smallPcf();
    const std::size_t metrics = tableOffset(good, 1);
    const std::size_t bitmaps = tableOffset(good, 2);
    const std::size_t encodings = tableOffset(good, 3);
    const HostilePcf cases[] = {
        {"no table count", [](Bytes& b) { b.resize(6); },
         "malformed PCF font: a table of contents cut short"},
        {"more tables than the file holds", [](Bytes& b) { set32(b, 4, 1000); },
         "malformed PCF font: a table of contents cut short"},
        {"2^32-1 tables", [](Bytes& b) { set32(b, 4, 0xFFFFFFFF); },
         "malformed PCF font: a table of contents cut short"},
        {"a table past the end", [](Bytes& b) { set32(b, 8 + 16 + 12, 0xFFFFFFF0); },
         "malformed PCF font: a table outside the file"},
        {"a table of no bytes", [](Bytes& b) { set32(b, 8 + 16 + 8, 0); },
         "malformed PCF font: a table outside the file"},
        {"a format other than its entry's", [](Bytes& b) { set32(b, 8 + 16 + 4, 0x100); },
         "malformed PCF font: a table whose format is not the one its entry gives"},
        {"no metrics", [](Bytes& b) { set32(b, 8 + 16, 99); },
         "malformed PCF font: no metrics table"},
        {"metrics of more glyphs than the table holds",
         [&](Bytes& b) { set32(b, metrics + 4, 0x10000000); },
         "malformed PCF font: a metrics table cut short"},
        {"bitmaps of another count", [&](Bytes& b) { set32(b, bitmaps + 4, 1); },
         "malformed PCF font: metrics of one count of glyphs and bitmaps of another"},
        {"bitmap data past the table", [&](Bytes& b) { set32(b, bitmaps + 16, 5000); },
         "malformed PCF font: a bitmaps table cut short"},
        {"a glyph's bits past the data", [&](Bytes& b) { set32(b, bitmaps + 12, 7); },
         "malformed PCF font: a glyph's bitmap outside the bitmaps table"},
        {"a glyph's bits at 2^32-1", [&](Bytes& b) { set32(b, bitmaps + 12, 0xFFFFFFFF); },
         "malformed PCF font: a glyph's bitmap outside the bitmaps table"},
        {"a code of a glyph past the metrics", [&](Bytes& b) { b[encodings + 4 + 10] = 9; },
         "malformed PCF font: a code of a glyph the font does not have"},
        {"codes from after their end", [&](Bytes& b) { b[encodings + 4] = 0x43; },
         "malformed PCF font: an encodings table of codes out of their range"},
        {"codes of a first byte past 255", [&](Bytes& b) { b[encodings + 4 + 7] = 1; },
         "malformed PCF font: an encodings table of codes out of their range"},
        {"a right bearing left of the left",
         [&](Bytes& b) {
             b[metrics + 8 + 2] = 0xFE;
             b[metrics + 8 + 3] = 0xFF;
         },
         "malformed PCF font: a glyph's box of negative size"},
        {"a glyph of another advance", [&](Bytes& b) { b[metrics + 8 + 12 + 4] = 9; },
         "PCF font of glyphs 8 and 9 pixels wide: a console font's glyphs are all one width"},
        {"an advance of 65",
         [&](Bytes& b) {
             b[metrics + 8 + 4] = 65;
             b[metrics + 8 + 12 + 4] = 65;
         },
         "PCF font 65 pixels wide: a console font is at most 64"},
        {"a property's name outside the pool", [](Bytes& b) { set32(b, 8 + 4 * 16 + 8, 5000); },
         "malformed PCF font: a property's name or value outside its strings"},
        {"a pool without its last NUL", [](Bytes& b) { set32(b, 8 + 4 * 16 + 8 + 36, 68); },
         "malformed PCF font: a property's name or value outside its strings"},
        {"an ascent of 2^31-1", [](Bytes& b) { set32(b, 8 + 4 * 16 + 8 + 5, 0x7FFFFFFF); },
         "PCF font 2147483649 scan lines high: a console font has at most 128"},
        {"an ascent of -2^31", [](Bytes& b) { set32(b, 8 + 4 * 16 + 8 + 5, 0x80000000); },
         "PCF font 0 scan lines high: a console font has at least 4"},
    };
    for (const HostilePcf& hostile : cases) {
        Bytes bytes = good;
        hostile.change(bytes);
        EXPECT_EQ(readPcfReason(bytes), hostile.reason) << hostile.what;
    }
}

TEST(XFont, PcfCutAnywhereIsRefusedOrReadsWhole) {
    const Bytes good = smallPcf();
    for (std::size_t size = 4; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(readPcfReason(cut).rfind("malformed PCF font: ", 0), 0U) << size;
    }
}

const char smallBdf[] = "STARTFONT 2.1\n"
                        "FONTBOUNDINGBOX 4 6 0 -2\n"
                        "STARTPROPERTIES 2\n"
                        "CHARSET_REGISTRY \"ISO10646\"\n"
                        "CHARSET_ENCODING \"1\"\n"
                        "ENDPROPERTIES\n"
                        "CHARS 1\n"
                        "STARTCHAR x\n"
                        "ENCODING 120\n"
                        "DWIDTH 4 0\n"
                        "BBX 3 3 1 -1\n"
                        "BITMAP\n"
                        "A0\n"
                        "40\n"
                        "A0\n"
                        "ENDCHAR\n"
                        "ENDFONT\n";

std::string readBdfReason(const std::string& text) {
    XFont font{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    return reasonOf(readBdf(bytes, text.size(), glyphTable, font), font);
}

TEST(XFont, BdfWithoutAscentTakesTheBoundingBoxAndDrawsByTheOffsets) {
    const std::string text = smallBdf;
    XFont font{};
    ASSERT_EQ(
        readBdf(reinterpret_cast<const unsigned char*>(text.data()), text.size(), glyphTable, font),
        XProblem::None);
    EXPECT_EQ(font.width, 4U);
    EXPECT_EQ(font.height, 6U);
    unsigned char cell[6];
    drawXGlyph(font, *xGlyphOf(font, 'x'), cell, 1);
    // the box's top 2 lines above the baseline, which is 4 lines down; one column right
    const unsigned char expected[6] = {0, 0, 0x50, 0x20, 0x50, 0};
    EXPECT_EQ(std::memcmp(cell, expected, 6), 0);
}

struct HostileBdf {
    const char* from;
    const char* to;
    const char* reason;
};

TEST(XFont, HostileBdfLinesAreRefusedWithTheirLine) {
    const HostileBdf cases[] = {
        {"CHARS 1\n", "CHARS 99999999999\n",
         "malformed BDF font: line 7: CHARS needs the count of glyphs"},
        {"BBX 3 3 1 -1", "BBX 3 4097 1 -1",
         "malformed BDF font: line 11: BBX needs a width, a height and two offsets"},
        {"BBX 3 3 1 -1", "BBX 3 3 1 -1 7",
         "malformed BDF font: line 11: BBX needs a width, a height and two offsets"},
        {"BBX 3 3 1 -1", "BBX 3 3 1 --1",
         "malformed BDF font: line 11: BBX needs a width, a height and two offsets"},
        {"BBX 3 3 1 -1", "BBX 3 9 1 -1",
         "malformed BDF font: line 16: a row that is not hex digits"},
        {"BBX 3 3 1 -1", "BBX 3 30 1 -1",
         "malformed BDF font: line 16: a row that is not hex digits"},
        {"ENDFONT\n", "", "malformed BDF font: line 16: the font ends before ENDFONT"},
        {"DWIDTH 4 0\n", "", "malformed BDF font: line 15: a glyph without DWIDTH"},
        {"A0\n40\n", "A\n40\n",
         "malformed BDF font: line 13: a row of fewer hex digits than its glyph is wide"},
        {"FONTBOUNDINGBOX 4 6 0 -2\n", "",
         "malformed BDF font: neither FONT_ASCENT and FONT_DESCENT nor FONTBOUNDINGBOX"},
        {"DWIDTH 4 0", "DWIDTH 4", "malformed BDF font: line 10: DWIDTH needs two numbers"},
        {"ENCODING 120", "ENCODING", "malformed BDF font: line 9: ENCODING needs a code"},
        {"STARTCHAR x\n", "", "malformed BDF font: line 8: STARTCHAR or ENDFONT expected"},
    };
    for (const HostileBdf& hostile : cases) {
        std::string text = smallBdf;
        const std::size_t at = text.find(hostile.from);
        ASSERT_NE(at, std::string::npos) << hostile.from;
        text.replace(at, std::strlen(hostile.from), hostile.to);
        EXPECT_EQ(readBdfReason(text), hostile.reason) << hostile.to;
    }
}

TEST(XFont, BdfCutAnywhereIsRefused) {
    const std::string whole = smallBdf;
    for (std::size_t size = 10; size + 1 < whole.size(); ++size) {
        EXPECT_EQ(readBdfReason(whole.substr(0, size)).rfind("malformed BDF font: ", 0), 0U)
            << size;
    }
}

TEST(ConsoleFont, UnicodeFontOfCodesPast255NeedsLike) {
    std::string text = smallBdf;
    text.replace(text.find("ENCODING 120"), 12, "ENCODING 300");
    XFont font{};
    ASSERT_EQ(
        readBdf(reinterpret_cast<const unsigned char*>(text.data()), text.size(), glyphTable, font),
        XProblem::None);
    static unsigned char output[1 << 16];
    XConsoleFont made{};
    EXPECT_EQ(makeConsoleFont(font, nullptr, output, sizeof output, made),
              XChoiceProblem::NeedsLike);
    EXPECT_EQ(makeConsoleFont(font, nullptr, output, 100, made), XChoiceProblem::NeedsLike);
}

TEST(ConsoleFont, TooLittleRoomIsTooBig) {
    const std::string text = smallBdf;
    XFont font{};
    ASSERT_EQ(
        readBdf(reinterpret_cast<const unsigned char*>(text.data()), text.size(), glyphTable, font),
        XProblem::None);
    static unsigned char output[1 << 16];
    XConsoleFont made{};
    EXPECT_EQ(makeConsoleFont(font, nullptr, output, 32 + 256 * 6 + 256 * 4 - 1, made),
              XChoiceProblem::TooBig);
    ASSERT_EQ(makeConsoleFont(font, nullptr, output, sizeof output, made), XChoiceProblem::None);
    PsfFont psf{};
    ASSERT_EQ(readPsf(output, made.bytes, psf), PsfProblem::None);
    EXPECT_EQ(psf.glyphs, 256U);
    EXPECT_EQ(made.blank, 255U);
}

} // namespace
} // namespace cellfit
