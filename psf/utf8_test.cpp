#include "psf/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace cellfit {
namespace {

TEST(Utf8Continuations, CountsTheOriginalFormsOfUpToSixBytes) {
    const struct {
        unsigned char lead;
        int continuations;
    } cases[] = {{0x00, 0}, {0x41, 0}, {0x7F, 0}, {0x80, -1}, {0xBF, -1}, {0xC0, 1},
                 {0xC2, 1}, {0xDF, 1}, {0xE0, 2}, {0xEF, 2},  {0xF0, 3},  {0xF7, 3},
                 {0xF8, 4}, {0xFB, 4}, {0xFC, 5}, {0xFD, 5},  {0xFE, 5},  {0xFF, 5}};
    for (const auto& each : cases) {
        EXPECT_EQ(utf8Continuations(each.lead), each.continuations) << int{each.lead};
    }
}

struct Reading {
    const char* bytes;
    std::uint32_t code; // the first character
    std::size_t read;   // the bytes it took
};

TEST(NextSetfontCharacter, TakesEveryFormSetfontTakesAndNothingCutShort) {
    const Reading cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x94\x80", 0x2500, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC0\x80", 0, 2},                // overlong
        {"\xED\xA0\x80", 0xD800, 3},       // a surrogate
        {"\xF4\x90\x80\x80", 0x110000, 4}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
        {"\x80", 0xFFFD, 1},     // a continuation byte alone
        {"\xE2\x94", 0xFFFD, 1}, // cut short by the end
        {"\xC3", 0xFFFD, 1},
    };
    for (const Reading& each : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(each.bytes); // NOLINT
        const unsigned char* at = bytes;
        EXPECT_EQ(nextSetfontCharacter(at, bytes + std::strlen(each.bytes)), each.code)
            << testing::PrintToString(std::string(each.bytes));
        EXPECT_EQ(static_cast<std::size_t>(at - bytes), each.read)
            << testing::PrintToString(std::string(each.bytes));
    }
}

TEST(NextStrictCharacter, TakesShortestFormsOfUpToFourBytes) {
    const Reading cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x94\x80x", 0x2500, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xC0\x80", 0xFFFD, 1}, // overlong leads
        {"\xC1\xBF", 0xFFFD, 1},
        {"\xF5\x80\x80\x80", 0xFFFD, 1}, // past U+10FFFF by its lead
        {"\xF8\x88\x80\x80\x80", 0xFFFD, 1},
        {"\x80", 0xFFFD, 1},
        {"\xC3(", 0xFFFD, 1},    // no continuation where one must be
        {"\xE2\x94", 0xFFFD, 2}, // the text's NUL ends it
    };
    for (const Reading& each : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(each.bytes); // NOLINT
        const unsigned char* at = bytes;
        EXPECT_EQ(nextStrictCharacter(at), each.code)
            << testing::PrintToString(std::string(each.bytes));
        EXPECT_EQ(static_cast<std::size_t>(at - bytes), each.read)
            << testing::PrintToString(std::string(each.bytes));
    }
}

} // namespace
} // namespace cellfit
