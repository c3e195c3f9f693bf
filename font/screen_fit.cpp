#include "font/screen_fit.h"

#include <algorithm>

namespace cellfit {

ScreenFit fitOnScreen(std::size_t width, std::size_t height, std::size_t cellWidth,
                      std::size_t cellHeight) {
    return ScreenFit{width / cellWidth, height / cellHeight, width % cellWidth,
                     height % cellHeight};
}

FillingHeights fillingHeights(std::size_t screenLines, std::size_t height, std::size_t lowest,
                              std::size_t highest) {
    FillingHeights found{0, 0};
    const std::size_t least = std::max(lowest, std::size_t{1}); // no height of 0 lines
    for (std::size_t h = std::min(height, highest); h >= least; --h) {
        if (screenLines % h == 0) {
            found.below = h;
            break;
        }
    }
    for (std::size_t h = std::max(height, least); h <= highest; ++h) {
        if (screenLines % h == 0) {
            found.above = h;
            break;
        }
    }
    return found;
}

} // namespace cellfit
