#include "font/screen_fit.h"

namespace cellfit {

ScreenFit fitOnScreen(std::size_t width, std::size_t height, std::size_t cellWidth,
                      std::size_t cellHeight) {
    return ScreenFit{width / cellWidth, height / cellHeight, width % cellWidth,
                     height % cellHeight};
}

FillingHeights fillingHeights(std::size_t screenLines, std::size_t height, std::size_t lowest,
                              std::size_t highest) {
    FillingHeights found{0, 0};
    for (std::size_t h = height < highest ? height : highest; h >= lowest && h > 0; --h) {
        if (screenLines % h == 0) {
            found.below = h;
            break;
        }
    }
    for (std::size_t h = height > lowest ? height : lowest; h <= highest; ++h) {
        if (screenLines % h == 0) {
            found.above = h;
            break;
        }
    }
    return found;
}

} // namespace cellfit
