// A font's cells on a screen of so many pixels: how many columns and rows it shows, what is
// left over, and the heights whose rows fill the screen exactly.
#pragma once

#include <cstddef>

namespace cellfit {

struct ScreenFit {
    std::size_t columns;
    std::size_t rows;
    std::size_t columnsLeft; // pixel columns right of the last column of cells
    std::size_t linesLeft;   // pixel lines below the last row
};

// Cells `cellWidth` x `cellHeight` (neither 0) on a screen `width` x `height` pixels.
ScreenFit fitOnScreen(std::size_t width, std::size_t height, std::size_t cellWidth,
                      std::size_t cellHeight);

// Of the heights from `lowest` to `highest` whose rows fill `screenLines` exactly, the
// nearest at or below `height` and the nearest at or above it; 0 where there is none. Both
// are `height` when it fills the screen itself.
struct FillingHeights {
    std::size_t below;
    std::size_t above;
};
FillingHeights fillingHeights(std::size_t screenLines, std::size_t height, std::size_t lowest,
                              std::size_t highest);

} // namespace cellfit
