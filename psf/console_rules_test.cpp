#include "psf/console_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace cellfit {
namespace {

// A PSF2 font of 256 glyphs 8 wide whose Unicode table is `table`, and nothing after it.
PsfFont fontWithTable(const std::string& table) {
    PsfFont font{};
    font.version = PsfVersion::Psf2;
    font.glyphs = 256;
    font.width = 8;
    font.height = 16;
    font.lineBytes = 1;
    font.hasTable = true;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the table's bytes
    font.rest = reinterpret_cast<const unsigned char*>(table.data());
    font.restBytes = table.size();
    font.tableBytes = table.size();
    return font;
}

bool warnsNotUtf8(const std::string& table) {
    ConsoleFinding findings[consoleWarningKinds];
    const int count = checkForConsole(fontWithTable(table), 16, findings);
    for (int i = 0; i < count; ++i) {
        if (findings[i].warning == ConsoleWarning::TableNotUtf8) {
            return true;
        }
    }
    return false;
}

// UTF-8 as setfont reads it, each rule at its boundary on both sides: an entry of the
// table, then its end. setfont takes the original forms of up to six bytes whatever they
// decode to (as kbd's psfxtable shows, and the console test on the kernel), so overlong
// forms, surrogates and code points past U+10FFFF draw no warning; what it refuses is a
// continuation byte without its lead, and a lead without its continuations.
TEST(ConsoleRules, TheUnicodeTableMustBeUtf8AsSetfontReadsIt) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"A", true},
        {"\x7F", true},
        {"\x80", false}, // a continuation with no lead
        {"\xBF", false},
        {"A\xBF", false},
        {"\xC0\x80", true}, // overlong, and taken
        {"\xC1\xBF", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xC2\x41", false}, // a lead without its continuation
        {"\xC2\xC0", false},
        {"\xC2", false},            // cut at the entry's end
        {"\xE0\x9F\xBF", true},     // overlong three bytes
        {"\xE0\xA0\x80", true},     // U+0800
        {"\xED\xA0\x80", true},     // U+D800, a surrogate
        {"\xEF\xBF\xBF", true},     // U+FFFF
        {"\xE0\xA0", false},        // cut short
        {"\xF0\x8F\xBF\xBF", true}, // overlong four bytes
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
        {"\xF4\x90\x80\x80", true}, // past U+10FFFF
        {"\xF7\xBF\xBF\xBF", true},
        {"\xF7\xBF\xBF", false},
        {"\xF8\x88\x80\x80\x80", true}, // five bytes
        {"\xF8\x88\x80\x80", false},
        {"\xFC\x84\x80\x80\x80\x80", true}, // six bytes
        {"\xFD\xBF\xBF\xBF\xBF\xBF", true},
        {"\xFD\xBF\xBF\xBF\xBF", false},
        {"\xFD\xBF\xBF\xBF\xBF\x41", false},
        {"A\xFE\x41\xCC\x81", true}, // a sequence: A, then A and a combining acute
        {"\xC2\xFE\x80", false},     // a sequence does not continue a character
    };
    for (const Case& c : cases) {
        const std::string table = std::string(c.bytes) + "\xFF";
        EXPECT_EQ(!warnsNotUtf8(table), c.valid) << testing::PrintToString(std::string(c.bytes));
    }
}

// The width, height and glyph count bounds, each on both sides.
TEST(ConsoleRules, WidthsHeightsAndGlyphCountsAtTheirBounds) {
    struct Case {
        std::size_t width;
        std::size_t height;
        std::size_t glyphs;
        ConsoleWarning first;
        std::size_t value;
    };
    const Case cases[] = {
        {32, 16, 256, ConsoleWarning::WidthNotText, 32}, // framebuffer only, but setfont takes it
        {33, 16, 256, ConsoleWarning::WideForOld, 33},   // only the newer kernel and setfont
        {64, 16, 256, ConsoleWarning::WideForOld, 64},
        {65, 16, 256, ConsoleWarning::TooWide, 65},
        {8, 33, 256, ConsoleWarning::TallForOld, 33},
        {8, 128, 256, ConsoleWarning::TallForOld, 128},
        {8, 129, 256, ConsoleWarning::TooHigh, 129},
        {8, 16, 255, ConsoleWarning::GlyphsPadded, 255},
        {8, 16, 257, ConsoleWarning::GlyphsPadded, 257},
        {8, 16, 513, ConsoleWarning::TooManyGlyphs, 513},
    };
    for (const Case& c : cases) {
        PsfFont font = fontWithTable("");
        font.hasTable = false;
        font.width = c.width;
        font.glyphs = c.glyphs;
        ConsoleFinding findings[consoleWarningKinds];
        ASSERT_EQ(checkForConsole(font, c.height, findings), 1) << c.width << "x" << c.height;
        EXPECT_EQ(findings[0].warning, c.first) << c.width << "x" << c.height << ", " << c.glyphs;
        EXPECT_EQ(findings[0].value, c.value);
    }
    const PsfFont tallest = fontWithTable("");
    ConsoleFinding none[consoleWarningKinds];
    EXPECT_EQ(checkForConsole(tallest, 32, none), 0) << "32 lines";
    for (const std::size_t glyphs : {256U, 512U}) {
        PsfFont font = fontWithTable("");
        font.glyphs = glyphs;
        ConsoleFinding findings[consoleWarningKinds];
        EXPECT_EQ(checkForConsole(font, font.height, findings), 0) << glyphs << " glyphs";
    }
}

// Versions as uname and setfont -V tell them, compared as the console's limits need.
TEST(ConsoleRules, VersionsAreReadAsKernelsAndKbdTellThem) {
    Version version{};
    ASSERT_TRUE(readVersion("6.1.0-28-amd64", version));
    EXPECT_TRUE(isBefore(version, newKernelVersion));
    ASSERT_TRUE(readVersion("6.12.38+deb13-amd64", version));
    EXPECT_FALSE(isBefore(version, newKernelVersion));
    ASSERT_TRUE(readVersion("2.6.63-fc", version));
    EXPECT_TRUE(isBefore(version, newKernelVersion));
    ASSERT_TRUE(readVersion("7.3", version));
    EXPECT_FALSE(isBefore(version, newKernelVersion));
    ASSERT_TRUE(readVersion("2.5.1", version));
    EXPECT_TRUE(isBefore(version, newKbdVersion));
    ASSERT_TRUE(readVersion("2.7.1", version));
    EXPECT_FALSE(isBefore(version, newKbdVersion));
    ASSERT_TRUE(readVersion("2.7", version));
    EXPECT_TRUE(isBefore(version, newKbdVersion));
    ASSERT_TRUE(readVersion("2.10.0", version));
    EXPECT_FALSE(isBefore(version, newKbdVersion));
    for (const char* text : {"", "6", "6.", ".1", "x6.1", "6-1", "999999.1"}) {
        EXPECT_FALSE(readVersion(text, version)) << text;
    }
}

} // namespace
} // namespace cellfit
