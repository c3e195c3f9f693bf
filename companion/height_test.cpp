#include "companion/height.h"
#include "companion/report.h"

#include <gtest/gtest.h>

namespace cellfit {

// The name the companions' lines begin with, which each command defines.
const char* const commandName = "companion_tests";

namespace {

TEST(ParseHeightRequest, ReadsAHeightOrWidthByHeightWithinTheCompanionsBounds) {
    const struct {
        const char* text;
        HeightProblem problem;
        std::size_t height;
        std::size_t width;
    } cases[] = {
        {"14", HeightProblem::None, 14, 0},
        {"014", HeightProblem::None, 14, 0},
        {"4", HeightProblem::None, minPsfHeight, 0},
        {"32", HeightProblem::None, 32, 0},
        {"33", HeightProblem::None, 33, 0},
        {"128", HeightProblem::None, maxPsfHeight, 0},
        {"8x16", HeightProblem::None, 16, 8},
        {"12x24", HeightProblem::None, 24, 12},
        {"3", HeightProblem::OutOfRange, 3, 0},
        {"129", HeightProblem::OutOfRange, 129, 0},
        {"0", HeightProblem::OutOfRange, 0, 0},
        {"8x3", HeightProblem::OutOfRange, 3, 8},
        // more digits than any count holds, read as a million, never wrapped into the bounds
        {"18446744073709551630", HeightProblem::OutOfRange, 1000000, 0},
        {"99999999999999999999x16", HeightProblem::None, 16, 1000000},
        {"", HeightProblem::NotAHeight, 0, 0},
        {"+14", HeightProblem::NotAHeight, 0, 0},
        {"-14", HeightProblem::NotAHeight, 0, 0},
        {" 14", HeightProblem::NotAHeight, 0, 0},
        {"14 ", HeightProblem::NotAHeight, 14, 0},
        {"1e1", HeightProblem::NotAHeight, 1, 0},
        {"0x16", HeightProblem::NotAHeight, 16, 0},
        {"x16", HeightProblem::NotAHeight, 0, 0},
        {"8x", HeightProblem::NotAHeight, 0, 8},
        {"8X16", HeightProblem::NotAHeight, 8, 0},
        {"8x16x2", HeightProblem::NotAHeight, 16, 8},
    };
    for (const auto& each : cases) {
        HeightRequest request{99, 99};
        EXPECT_EQ(parseHeightRequest(each.text, request), each.problem) << '"' << each.text << '"';
        if (each.problem != HeightProblem::NotAHeight) {
            EXPECT_EQ(request.height, each.height) << '"' << each.text << '"';
            EXPECT_EQ(request.width, each.width) << '"' << each.text << '"';
        }
    }
}

} // namespace
} // namespace cellfit
