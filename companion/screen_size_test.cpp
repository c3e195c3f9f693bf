#include "companion/screen_size.h"

#include <gtest/gtest.h>

namespace cellfit {
namespace {

TEST(ParseScreenSize, ReadsWidthAndHeightAsScreenOrAsSysfsTellsThem) {
    const struct {
        const char* text;
        char between;
        bool read;
        std::size_t width;
        std::size_t height;
    } cases[] = {
        {"1920x1080", 'x', true, 1920, 1080},
        {"1x1", 'x', true, 1, 1},
        {"65535x65535", 'x', true, maxScreenSide, maxScreenSide},
        {"01920x01080", 'x', true, 1920, 1080},
        {"65536x1080", 'x', false, 0, 0},
        {"1920x65536", 'x', false, 0, 0},
        {"99999999999999999999999x1080", 'x', false, 0, 0},
        {"0x1080", 'x', false, 0, 0},
        {"1920x0", 'x', false, 0, 0},
        {"1920", 'x', false, 0, 0},
        {"1920x", 'x', false, 0, 0},
        {"x1080", 'x', false, 0, 0},
        {"1920X1080", 'x', false, 0, 0},
        {"1920x1080x2", 'x', false, 0, 0},
        {"1920x1080\n", 'x', false, 0, 0}, // a line end is sysfs's alone
        {"1920,1080", 'x', false, 0, 0},
        {" 1920x1080", 'x', false, 0, 0},
        {"+1920x1080", 'x', false, 0, 0},
        {"", 'x', false, 0, 0},
        {"1920,1080\n", ',', true, 1920, 1080},
        {"1920,1080", ',', true, 1920, 1080},
        {"1920,1080\n\n", ',', false, 0, 0},
        {"1920x1080", ',', false, 0, 0},
        {"1920,1080 ", ',', false, 0, 0},
    };
    for (const auto& each : cases) {
        ScreenSize screen{7, 7};
        EXPECT_EQ(parseScreenSize(each.text, each.between, screen), each.read)
            << '"' << each.text << '"';
        if (each.read) {
            EXPECT_EQ(screen.width, each.width) << '"' << each.text << '"';
            EXPECT_EQ(screen.height, each.height) << '"' << each.text << '"';
        }
    }
}

} // namespace
} // namespace cellfit
