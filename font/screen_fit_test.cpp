#include "font/screen_fit.h"

#include <gtest/gtest.h>

namespace cellfit {
namespace {

TEST(ScreenFit, ColumnsRowsAndWhatIsLeftOver) {
    const ScreenFit fit = fitOnScreen(1920, 1080, 8, 16);
    EXPECT_EQ(fit.columns, 240U);
    EXPECT_EQ(fit.rows, 67U);
    EXPECT_EQ(fit.columnsLeft, 0U);
    EXPECT_EQ(fit.linesLeft, 8U);
    const ScreenFit odd = fitOnScreen(1366, 768, 12, 24);
    EXPECT_EQ(odd.columns, 113U);
    EXPECT_EQ(odd.columnsLeft, 10U);
    EXPECT_EQ(odd.rows, 32U);
    EXPECT_EQ(odd.linesLeft, 0U);
}

TEST(ScreenFit, TheNearestHeightsThatFillTheScreenWithinTheBounds) {
    struct Case {
        std::size_t lines, height, below, above;
    };
    const Case cases[] = {
        {1080, 16, 15, 18}, {1080, 15, 15, 15}, {768, 16, 16, 16},   {1800, 16, 15, 18},
        {1080, 4, 4, 4},    {1080, 128, 120, 0}, {1080, 2, 0, 4},    {1081, 16, 0, 23},
        {1000, 200, 125, 0}, {7, 6, 0, 7},
    };
    for (const Case& c : cases) {
        const FillingHeights found = fillingHeights(c.lines, c.height, 4, 128);
        EXPECT_EQ(found.below, c.below) << c.lines << " lines, " << c.height;
        EXPECT_EQ(found.above, c.above) << c.lines << " lines, " << c.height;
    }
}

} // namespace
} // namespace cellfit
