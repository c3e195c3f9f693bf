/*
 * Checks parseHeight against a table of texts, where 3 and 33 are the expected results for
 * everything below and above the range.
 */
#include "app/height_text.h"

#include <gtest/gtest.h>

namespace cellfit {
namespace {

TEST(ParseHeight, ReadsDecimalTextAsAtoiDoes) {
    struct Case {
        const char* text;
        int height;
    };
    // The long numbers are picked to land inside the range if they wrapped: 65544 - 65536 = 8,
    // which would pass for a good height.
    const Case cases[] = {
        {"4", 4},
        {"32", 32},
        {"14", 14},
        {"+8", 8},
        {"08", 8},
        {"  \t16", 16},
        {"\n16", 16},
        {"\v8", 8},
        {"\f20", 20},
        {"\r14", 14},
        {"12abc", 12},
        {"0000000000000000000000012", 12},
        {"3", 3},
        {"33", 33},
        {"0", 3},
        {"", 3},
        {"abc", 3},
        {"-8", 3},
        {"-0", 3},
        {"+", 3},
        {"- 8", 3},
        {"8 ", 8},
        {"1e3", 3},
        {"65544", 33},                // 8 when read into 16 bits
        {"4294967304", 33},           // 8 when read into 32 bits
        {"18446744073709551624", 33}, // 8 when read into 64 bits
        {"99999999999999999999", 33},
        {"-65532", 3}, // 4 when read into 16 bits
        {"-99999999999999999999", 3},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ carries on after a mismatch, so one run shows every failing text; the quotes
        // make blank ones visible.
        EXPECT_EQ(parseHeight(c.text), c.height) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace cellfit
