#include "companion/decimal.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace cellfit {
namespace {

constexpr DecimalRule refused{.least = 1, .most = 65535, .overflow = Overflow::Refuse};
constexpr DecimalRule saturated{.least = 0, .most = 1000000, .overflow = Overflow::Saturate};
constexpr DecimalRule oneDigit{.least = 1, .most = 8, .overflow = Overflow::Refuse, .digits = 1};
constexpr DecimalRule wholeRange{.least = 0, .most = SIZE_MAX, .overflow = Overflow::Refuse};
// The largest std::size_t and the numbers just past it, as text, for 64 bits and for 32.
constexpr bool wideSize = SIZE_MAX > UINT32_MAX;
constexpr const char* sizeMax = wideSize ? "18446744073709551615" : "4294967295";
constexpr const char* justPastSizeMax = wideSize ? "18446744073709551616" : "4294967296";
constexpr const char* pastSizeMax = wideSize ? "18446744073709551620" : "4294967300";
constexpr std::size_t sizeMaxDigits = wideSize ? 20 : 10;

TEST(ReadDecimal, ReadsTheDigitsWithinTheRuleAndLeavesTheRest) {
    const struct {
        const char* text;
        const DecimalRule& rule;
        bool read;
        std::size_t number; // where read
        std::size_t used;   // the characters read past, where read
    } cases[] = {
        {"1920", refused, true, 1920, 4},
        {"01920x1080", refused, true, 1920, 5},
        {"65535", refused, true, 65535, 5},
        {"65536", refused, false, 0, 0},
        {"655350", refused, false, 0, 0},
        {"99999999999999999999999", refused, false, 0, 0},
        {"0", refused, false, 0, 0},
        {"000", refused, false, 0, 0},
        {"1,1080\n", refused, true, 1, 1},
        {"", refused, false, 0, 0},
        {"x16", refused, false, 0, 0},
        {"+5", refused, false, 0, 0},
        {"-5", refused, false, 0, 0},
        {" 5", refused, false, 0, 0},
        {"0", saturated, true, 0, 1},
        {"1000000", saturated, true, 1000000, 7},
        {"1000001", saturated, true, 1000000, 7},
        // read to its last digit, whatever its length, never wrapped
        {"18446744073709551630x", saturated, true, 1000000, 20},
        {"99999999999999999999999999999999", saturated, true, 1000000, 32},
        {"8", oneDigit, true, 8, 1},
        {"2x3", oneDigit, true, 2, 1},
        {"12", oneDigit, true, 1, 1},
        {"9", oneDigit, false, 0, 0},
        {"0", oneDigit, false, 0, 0},
        {"08", oneDigit, false, 0, 0},
        {sizeMax, wholeRange, true, SIZE_MAX, sizeMaxDigits},
        {justPastSizeMax, wholeRange, false, 0, 0},
        {pastSizeMax, wholeRange, false, 0, 0},
    };
    for (const auto& each : cases) {
        const char* at = each.text;
        std::size_t number = 12345;
        EXPECT_EQ(readDecimal(at, each.rule, number), each.read) << '"' << each.text << '"';
        if (each.read) {
            EXPECT_EQ(number, each.number) << '"' << each.text << '"';
            EXPECT_EQ(at - each.text, static_cast<std::ptrdiff_t>(each.used))
                << '"' << each.text << '"';
        }
    }
}

TEST(ParseDecimal, TakesDigitsAloneAsTheWholeText) {
    constexpr DecimalRule columns{.least = 1, .most = 1024, .overflow = Overflow::Saturate};
    const struct {
        const char* text;
        bool read;
        std::size_t number;
    } cases[] = {
        {"80", true, 80},  {"080", true, 80},   {"1024", true, 1024}, {"5000", true, 1024},
        {"0", false, 0},   {"80abc", false, 0}, {"80 ", false, 0},    {" 80", false, 0},
        {"+80", false, 0}, {"", false, 0},      {"-1", false, 0},     {"8e1", false, 0},
    };
    for (const auto& each : cases) {
        std::size_t number = 0;
        EXPECT_EQ(parseDecimal(each.text, columns, number), each.read) << '"' << each.text << '"';
        if (each.read) {
            EXPECT_EQ(number, each.number) << '"' << each.text << '"';
        }
    }
}

} // namespace
} // namespace cellfit
