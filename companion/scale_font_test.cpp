#include "companion/scale_font.h"

#include <gtest/gtest.h>

namespace cellfit {
namespace {

TEST(ParseScale, ReadsOneDigitForBothWaysOrOneForEachWithinMaxScale) {
    const struct {
        const char* text;
        bool read;
        std::size_t across;
        std::size_t down;
    } cases[] = {
        {"1", true, 1, 1},      {"2", true, 2, 2},     {"8", true, maxScale, maxScale},
        {"2x3", true, 2, 3},    {"1x8", true, 1, 8},   {"8x1", true, 8, 1},
        {"0", false, 0, 0},     {"9", false, 0, 0},    {"10", false, 0, 0},
        {"02", false, 0, 0},    {"2x0", false, 0, 0},  {"2x9", false, 0, 0},
        {"2x", false, 0, 0},    {"x2", false, 0, 0},   {"2X3", false, 0, 0},
        {"2x3x4", false, 0, 0}, {"2x03", false, 0, 0}, {"2x33", false, 0, 0},
        {"", false, 0, 0},      {" 2", false, 0, 0},   {"2 ", false, 0, 0},
        {"+2", false, 0, 0},    {"-2", false, 0, 0},   {"2,3", false, 0, 0},
    };
    for (const auto& each : cases) {
        Scale scale{99, 99};
        EXPECT_EQ(parseScale(each.text, scale), each.read) << '"' << each.text << '"';
        if (each.read) {
            EXPECT_EQ(scale.across, each.across) << '"' << each.text << '"';
            EXPECT_EQ(scale.down, each.down) << '"' << each.text << '"';
        }
    }
}

} // namespace
} // namespace cellfit
