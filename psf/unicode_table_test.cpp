#include "psf/unicode_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cellfit {
namespace {

using Bytes = std::vector<unsigned char>;

// PSF1 table values, each as the 16-bit little-endian value it is written as.
Bytes psf1(std::initializer_list<std::uint32_t> values) {
    Bytes bytes;
    for (const std::uint32_t value : values) {
        bytes.push_back(static_cast<unsigned char>(value & 0xFFU));
        bytes.push_back(static_cast<unsigned char>(value >> 8U));
    }
    return bytes;
}

Bytes psf2(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A font of `glyphs` with nothing but the table `table`.
PsfFont withTable(PsfVersion version, std::size_t glyphs, const Bytes& table) {
    PsfFont font{};
    font.version = version;
    font.glyphs = glyphs;
    font.hasTable = true;
    font.rest = table.data();
    font.restBytes = table.size();
    font.tableBytes = table.size();
    return font;
}

constexpr std::uint32_t end1 = psf1EntryEnd;
constexpr std::uint32_t sequence1 = psf1SequenceStart;

TEST(UnicodeTable, AnEntryEndsAtItsMarkerOrIsNotWhole) {
    const struct {
        PsfVersion version;
        Bytes entry;
        std::size_t length;
    } cases[] = {
        {PsfVersion::Psf1, psf1({0x41, end1}), 4},
        {PsfVersion::Psf1, psf1({end1}), 2},
        {PsfVersion::Psf1, psf1({0x41, sequence1, 0x41, 0x301, end1, 0x42}), 10},
        {PsfVersion::Psf1, psf1({0x41}), 0},
        {PsfVersion::Psf1, Bytes{0xFF}, 0}, // half a marker
        {PsfVersion::Psf2, psf2("A\xFF"), 2},
        {PsfVersion::Psf2, psf2("\xFF"), 1},
        {PsfVersion::Psf2,
         psf2("A\xC3\xA9\xFE"
              "A\xCC\x81\xFF"
              "B"),
         8},
        {PsfVersion::Psf2, psf2("A\xFE"), 0},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(wholeEntryLength(each.version, each.entry.data(),
                                   each.entry.data() + each.entry.size()),
                  each.length)
            << testing::PrintToString(each.entry);
        const PsfFont font = withTable(each.version, 1, each.entry);
        EXPECT_EQ(entryLength(font, each.entry.data(), each.entry.data() + each.entry.size()),
                  each.length == 0 ? each.entry.size() : each.length);
    }
}

TEST(UnicodeTable, NoBytesAreNoEntry) {
    const unsigned char marker = psf2EntryEnd;
    EXPECT_EQ(wholeEntryLength(PsfVersion::Psf2, &marker, &marker), 0U);
    EXPECT_EQ(wholeEntryLength(PsfVersion::Psf1, &marker, &marker), 0U);
}

TEST(UnicodeTable, ATableIsWholeWhenItsLastGlyphsEntryEnds) {
    const Bytes table1 = psf1({0x41, end1, end1, 0x43, 0x44, end1, 0x99});
    const Bytes table2 = psf2("A\xFF\xFF"
                              "C\xFE"
                              "D\xFF"
                              "\x99");
    for (const auto& [version, table, whole] :
         {std::tuple{PsfVersion::Psf1, table1, std::size_t{12}},
          std::tuple{PsfVersion::Psf2, table2, std::size_t{7}}}) {
        std::size_t length = 0;
        EXPECT_TRUE(unicodeTableLength(version, table.data(), table.size(), 3, length));
        EXPECT_EQ(length, whole);
        EXPECT_TRUE(unicodeTableLength(version, table.data(), table.size(), 0, length));
        EXPECT_EQ(length, 0U);
        EXPECT_FALSE(unicodeTableLength(version, table.data(), table.size(), 4, length));
        EXPECT_FALSE(unicodeTableLength(version, table.data(), whole - 1, 3, length));
    }
}

TEST(UnicodeTable, AnEntrysCodesAreThoseBeforeItsFirstSequence) {
    const struct {
        PsfVersion version;
        Bytes entry;
        std::vector<std::uint32_t> codes;
        bool sequence;
    } cases[] = {
        {PsfVersion::Psf1, psf1({0x41, 0xC0, end1}), {0x41, 0xC0}, false},
        {PsfVersion::Psf1, psf1({0x41, sequence1, 0x41, 0x301, end1}), {0x41}, true},
        {PsfVersion::Psf1, psf1({sequence1, 0x41, 0x301, end1}), {}, true},
        {PsfVersion::Psf1, psf1({end1}), {}, false},
        {PsfVersion::Psf2, psf2("A\xC3\x80\xFF"), {0x41, 0xC0}, false},
        {PsfVersion::Psf2,
         psf2("A\xFE"
              "A\xCC\x81\xFF"),
         {0x41},
         true},
        {PsfVersion::Psf2, psf2("\xE2\x94\x80\xFF"), {0x2500}, false},
        // as setfont reads it: an overlong form is its code, a stray byte U+FFFD
        {PsfVersion::Psf2, psf2("\xC1\x81\x80\xFF"), {0x41, 0xFFFD}, false},
    };
    for (const auto& each : cases) {
        const PsfFont font = withTable(each.version, 1, each.entry);
        EntryCodes codes = entryCodesOf(font, each.entry.data(), each.entry.size());
        std::vector<std::uint32_t> read;
        for (std::uint32_t code = 0; nextEntryCode(codes, code) && read.size() < 8;) {
            read.push_back(code);
        }
        EXPECT_EQ(read, each.codes) << testing::PrintToString(each.entry);
        EXPECT_EQ(entryHasSequence(font, each.entry.data(), each.entry.size()), each.sequence)
            << testing::PrintToString(each.entry);
    }
}

TEST(UnicodeTable, ACodesGlyphIsTheFirstWhoseEntryHoldsItBeforeAnySequence) {
    const Bytes table = psf2("A\xFF"
                             "B\xC3\xA9\xFF"
                             "\xC3\xA9\xFE"
                             "C\xFF"
                             "C\xFF");
    const PsfFont font = withTable(PsfVersion::Psf2, 4, table);
    const struct {
        std::uint32_t code;
        bool found;
        std::size_t glyph;
    } cases[] = {
        {0x41, true, 0}, {0xE9, true, 1}, {0x42, true, 1}, {0x43, true, 3}, {0x44, false, 0}};
    static GlyphIndex index;
    indexGlyphs(font, index);
    for (const auto& each : cases) {
        std::size_t glyph = 99;
        EXPECT_EQ(glyphOfCode(index, each.code, glyph), each.found) << each.code;
        if (each.found) {
            EXPECT_EQ(glyph, each.glyph) << each.code;
        }
    }
    PsfFont without = font;
    without.hasTable = false;
    indexGlyphs(without, index);
    std::size_t glyph = 0;
    EXPECT_FALSE(glyphOfCode(index, 0x41, glyph));
    // past what UTF-8 holds, which setfont reads in a table, nothing is found
    const Bytes beyond = psf2("\xF4\x90\x80\x80\xFF"
                              "\xF4\x8F\xBF\xBF\xFF");
    indexGlyphs(withTable(PsfVersion::Psf2, 2, beyond), index);
    EXPECT_FALSE(glyphOfCode(index, 0x110000, glyph));
    EXPECT_TRUE(glyphOfCode(index, 0x10FFFF, glyph));
    EXPECT_EQ(glyph, 1U);
}

} // namespace
} // namespace cellfit
