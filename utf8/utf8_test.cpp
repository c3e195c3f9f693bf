#include "utf8/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace cellfit {
namespace {

struct Reading {
    const char* bytes;
    std::uint32_t code; // the first character
    std::size_t read;   // the bytes it took
    bool valid;
};

std::string shown(const char* bytes) {
    return testing::PrintToString(std::string(bytes));
}

TEST(ReadStrictCharacter, TakesShortestFormsUpToU10FFFFAndNoSurrogate) {
    const Reading cases[] = {
        // the shortest and the longest of each length
        {"\x01", 0x01, 1, true},
        {"\x7F", 0x7F, 1, true},
        {"\xC2\x80", 0x80, 2, true},
        {"\xDF\xBF", 0x7FF, 2, true},
        {"\xE0\xA0\x80", 0x800, 3, true},
        {"\xEF\xBF\xBF", 0xFFFF, 3, true},
        {"\xF0\x90\x80\x80", 0x10000, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        // next to the surrogates
        {"\xED\x9F\xBF", 0xD7FF, 3, true},
        {"\xEE\x80\x80", 0xE000, 3, true},
        {"\xE2\x94\x80x", 0x2500, 3, true},
        {"", 0, 1, true}, // the NUL that ends a text
        // overlong forms, each refused at its first wrong byte
        {"\xC0\x80", 0xFFFD, 1, false},
        {"\xC1\xBF", 0xFFFD, 1, false},
        {"\xE0\x80\x80", 0xFFFD, 1, false},
        {"\xE0\x9F\xBF", 0xFFFD, 1, false},
        {"\xF0\x80\x80\x80", 0xFFFD, 1, false},
        {"\xF0\x8F\xBF\xBF", 0xFFFD, 1, false},
        // surrogates
        {"\xED\xA0\x80", 0xFFFD, 1, false},
        {"\xED\xBF\xBF", 0xFFFD, 1, false},
        // past U+10FFFF
        {"\xF4\x90\x80\x80", 0xFFFD, 1, false},
        {"\xF5\x80\x80\x80", 0xFFFD, 1, false},
        {"\xF8\x88\x80\x80\x80", 0xFFFD, 1, false},
        {"\xFF", 0xFFFD, 1, false},
        // a continuation byte alone, and characters cut short: all that began one is taken
        {"\x80", 0xFFFD, 1, false},
        {"\xBF", 0xFFFD, 1, false},
        {"\xC3(", 0xFFFD, 1, false},
        {"\xC3", 0xFFFD, 1, false},
        {"\xE2\x94", 0xFFFD, 2, false},
        {"\xE2\x94(", 0xFFFD, 2, false},
        {"\xF0\x9F\x98", 0xFFFD, 3, false},
    };
    for (const Reading& each : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(each.bytes); // NOLINT
        const Utf8Character read = readStrictCharacter(bytes);
        EXPECT_EQ(read.code, each.code) << shown(each.bytes);
        EXPECT_EQ(read.length, each.read) << shown(each.bytes);
        EXPECT_EQ(read.valid, each.valid) << shown(each.bytes);
    }
}

TEST(ReadSetfontCharacter, TakesEveryFormSetfontTakesAndNothingCutShort) {
    const Reading cases[] = {
        {"A", 0x41, 1, true},
        {"\xC3\xA9", 0xE9, 2, true},
        {"\xE2\x94\x80", 0x2500, 3, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"\xC0\x80", 0, 2, true},                // overlong
        {"\xE0\x80\x80", 0, 3, true},            // overlong
        {"\xED\xA0\x80", 0xD800, 3, true},       // a surrogate
        {"\xF4\x90\x80\x80", 0x110000, 4, true}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0x200000, 5, true},
        {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6, true},
        {"\xFD\xBF\xBF\xBF\xBF\xBF", 0x7FFFFFFF, 6, true},
        {"\xC3(", 0xE8, 2, false},      // no continuation where one must be: read from its bits
        {"\x80", 0xFFFD, 1, false},     // a continuation byte alone
        {"\xE2\x94", 0xFFFD, 1, false}, // cut short by the end
        {"\xC3", 0xFFFD, 1, false},
    };
    for (const Reading& each : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(each.bytes); // NOLINT
        const Utf8Character read = readSetfontCharacter(bytes, bytes + std::strlen(each.bytes));
        EXPECT_EQ(read.code, each.code) << shown(each.bytes);
        EXPECT_EQ(read.length, each.read) << shown(each.bytes);
        EXPECT_EQ(read.valid, each.valid) << shown(each.bytes);
    }
}

TEST(PutUtf8, WritesEachLengthAsSetfontReadsItBack) {
    for (const std::uint32_t code : {0x00U, 0x7FU, 0x80U, 0x7FFU, 0x800U, 0xD800U, 0xFFFDU}) {
        unsigned char out[4] = {};
        const std::size_t length = putUtf8(code, out);
        const Utf8Character read = readSetfontCharacter(out, out + length);
        EXPECT_EQ(read.code, code);
        EXPECT_EQ(read.length, length);
    }
}

} // namespace
} // namespace cellfit
