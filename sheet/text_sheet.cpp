#include "sheet/text_sheet.h"

#include <cstring>

namespace cellfit {
namespace {

constexpr char upperHalf[] = "\u2580";
constexpr char lowerHalf[] = "\u2584";
constexpr char fullBlock[] = "\u2588";
constexpr char lightShade[] = "\u2591";
constexpr char darkShade[] = "\u2593";
constexpr char redInk[] = "\033[31m";
constexpr char redPaper[] = "\033[41m";
constexpr char plain[] = "\033[0m";
// The most a character takes: a colour, a block, and the colour's end.
constexpr std::size_t characterBytes =
    sizeof redPaper - 1 + sizeof fullBlock - 1 + sizeof plain - 1;
constexpr std::size_t maxLabelDigits = 8;

// What a text character shows of one pixel: paper, ink, or a pixel a comparison lost.
enum class Dot : unsigned char { Paper, Ink, Lost };

std::size_t cellLines(const TextLayout& layout) {
    return layout.sheet->cellLines;
}

std::size_t linesPerRow(const TextLayout& layout) {
    return (cellLines(layout) + 1) / 2;
}

bool isGrid(const TextLayout& layout) {
    return layout.arrangement == Arrangement::Grid;
}

std::size_t rows(const TextLayout& layout) {
    return (layout.cells + layout.perRow - 1) / layout.perRow;
}

// The scan lines from one row of cells to the next. In a grid each row begins a text line
// of its own, under its number, so that a cell of an odd height has a blank line below it;
// a sample's rows follow one another as the console shows lines of text, a character
// taking the last scan line of one row and the first of the next.
std::size_t rowStride(const TextLayout& layout) {
    return isGrid(layout) ? 2 * linesPerRow(layout) : cellLines(layout);
}

std::size_t hexDigits(std::size_t value) {
    std::size_t digits = 1;
    while (digits < maxLabelDigits && (value >> (4 * digits)) != 0) {
        ++digits;
    }
    return digits;
}

// The digits of the grid's row numbers: those of the last row's first glyph, two at least.
std::size_t rowDigits(const TextLayout& layout) {
    return rowLabelDigits((rows(layout) - 1) * layout.perRow);
}

std::size_t glyphAt(const TextLayout& layout, std::size_t cell) {
    return layout.glyphs == nullptr ? cell : layout.glyphs[cell];
}

Dot dotOf(const TextLayout& layout, std::size_t cell, std::size_t cellLine, std::size_t bit) {
    const std::size_t glyph = glyphAt(layout, cell);
    if (glyph == blankCell || cellLine >= cellLines(layout)) {
        return Dot::Paper;
    }
    switch (cellPixel(*layout.sheet, glyph, cellLine, bit)) {
    case CellPixel::Ink:
        return Dot::Ink;
    case CellPixel::Lost:
        return Dot::Lost;
    case CellPixel::Paper:
    case CellPixel::Dropped:
    case CellPixel::Added:
        break;
    }
    return Dot::Paper;
}

// The dot of scan line `scan` of the text, counted from the first row's top, in column
// `column` of the row it falls in.
Dot dotAt(const TextLayout& layout, std::size_t scan, std::size_t column, std::size_t bit) {
    const std::size_t stride = rowStride(layout);
    const std::size_t cell = scan / stride * layout.perRow + column;
    return cell < layout.cells ? dotOf(layout, cell, scan % stride, bit) : Dot::Paper;
}

// Copies `text` without its terminating zero: a line is ended by its line end.
char* put(char* out, const char* text) {
    while (*text != '\0') {
        *out++ = *text++;
    }
    return out;
}

char* putHex(char* out, std::size_t value, std::size_t digits) {
    for (std::size_t place = digits; place > 0; --place) {
        *out++ = "0123456789ABCDEF"[(value >> (4 * (place - 1))) & 0xFU];
    }
    return out;
}

char* putSpaces(char* out, std::size_t count) {
    std::memset(out, ' ', count);
    return out + count;
}

// One character: the upper pixel `top` over the lower `bottom`.
char* putDots(char* out, Dot top, Dot bottom, bool colour) {
    const bool topInk = top == Dot::Ink;
    const bool bottomInk = bottom == Dot::Ink;
    const bool anyLost = top == Dot::Lost || bottom == Dot::Lost;
    if (!anyLost) {
        return put(out, topInk && bottomInk ? fullBlock
                        : topInk            ? upperHalf
                        : bottomInk         ? lowerHalf
                                            : " ");
    }
    if (!colour) {
        return put(out, topInk || bottomInk ? darkShade : lightShade);
    }
    if (topInk || bottomInk) {
        // the ink in the terminal's own colour, over red where the pixel was lost
        out = put(out, redPaper);
        out = put(out, topInk ? upperHalf : lowerHalf);
        return put(out, plain);
    }
    out = put(out, redInk);
    out = put(out, top == Dot::Lost && bottom == Dot::Lost ? fullBlock
                   : top == Dot::Lost                      ? upperHalf
                                                           : lowerHalf);
    return put(out, plain);
}

// The line of column numbers over the grid.
char* putColumnNumbers(const TextLayout& layout, char* out) {
    out = putSpaces(out, rowDigits(layout) + 1);
    const std::size_t width = layout.sheet->font.width;
    for (std::size_t column = 0; column < layout.perRow; ++column) {
        const std::size_t digits = hexDigits(column);
        out = putHex(out, column, digits);
        out = putSpaces(out, width + 1 > digits ? width + 1 - digits : 1);
    }
    return out;
}

// The cells of text line `line`: the row's number first, in a grid, then each cell's
// pixels, two scan lines to a character.
char* putCells(const TextLayout& layout, std::size_t line, char* at) {
    const std::size_t inText = isGrid(layout) ? line - 1 : line;
    const std::size_t width = layout.sheet->font.width;
    if (isGrid(layout)) {
        const std::size_t row = inText / linesPerRow(layout);
        const std::size_t digits = rowDigits(layout);
        at = inText % linesPerRow(layout) == 0 ? putHex(at, row * layout.perRow, digits)
                                               : putSpaces(at, digits);
        *at++ = ' ';
    }
    for (std::size_t column = 0; column < layout.perRow; ++column) {
        for (std::size_t bit = 0; bit < width; ++bit) {
            const Dot top = dotAt(layout, 2 * inText, column, bit);
            const Dot bottom = dotAt(layout, 2 * inText + 1, column, bit);
            at = putDots(at, top, bottom, layout.colour);
        }
        if (isGrid(layout)) {
            *at++ = ' ';
        }
    }
    return at;
}

} // namespace

std::size_t cellsPerRow(std::size_t columns, std::size_t glyphWidth, std::size_t glyphs,
                        Arrangement arrangement) {
    if (arrangement != Arrangement::Grid) {
        const std::size_t fit = columns / (glyphWidth == 0 ? 1 : glyphWidth);
        return fit == 0 ? 1 : fit;
    }
    // the row number, as wide as the last row's, and a space, then each cell and a space
    const auto width = [&](std::size_t perRow) {
        const std::size_t rows = glyphs == 0 ? 1 : (glyphs + perRow - 1) / perRow;
        return rowLabelDigits((rows - 1) * perRow) + 1 + perRow * (glyphWidth + 1);
    };
    std::size_t perRow = 1;
    while (width(perRow * 2) <= columns) {
        perRow *= 2;
    }
    return perRow;
}

std::size_t textLines(const TextLayout& layout) {
    return (isGrid(layout) ? 1 : 0) + (rows(layout) * rowStride(layout) + 1) / 2;
}

std::size_t textLineBytes(const TextLayout& layout) {
    const std::size_t width = layout.sheet->font.width;
    return maxLabelDigits + 1 + layout.perRow * (width * characterBytes + maxLabelDigits + 1) + 1;
}

std::size_t drawTextLine(const TextLayout& layout, std::size_t line, char* out) {
    char* at = out;
    if (isGrid(layout) && line == 0) {
        at = putColumnNumbers(layout, at);
    } else {
        at = putCells(layout, line, at);
    }
    // no blanks at the end of a line
    while (at > out && at[-1] == ' ') {
        --at;
    }
    *at++ = '\n';
    return static_cast<std::size_t>(at - out);
}
} // namespace cellfit
