// make-sample-font: writes the sample 8x16 font in which every glyph shows its own code.
//
// Each glyph is a frame with its top edge on scan line 0 and its bottom edge on the last
// scan line, holding its code as two hexadecimal digits, one above the other, so that
// lines added below or dropped from the bottom are plain to see.
#include "font/font_image.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr int height = 16;
constexpr int highDigitTop = 2;
constexpr int lowDigitTop = 8;
constexpr int digitShift = 3; // digits stand in pixel columns 2 to 4 of 0 to 7

// 3x5 pixel hexadecimal digits, one row a string.
constexpr const char* digits[16][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
    {".#.", "#.#", "###", "#.#", "#.#"}, {"##.", "#.#", "##.", "#.#", "##."},
    {".##", "#..", "#..", "#..", ".##"}, {"##.", "#.#", "#.#", "#.#", "##."},
    {"###", "#..", "###", "#..", "###"}, {"###", "#..", "###", "#..", "#.."},
};

unsigned char digitRow(int digit, int row) {
    unsigned bits = 0;
    for (int column = 0; column < 3; ++column) {
        bits = (bits << 1) | (digits[digit][row][column] == '#' ? 1U : 0U);
    }
    return static_cast<unsigned char>(bits << digitShift);
}

void drawGlyph(int code, unsigned char* cell) {
    cell[0] = 0xFF;
    for (int line = 1; line < height - 1; ++line) {
        cell[line] = 0x81;
    }
    cell[height - 1] = 0xFF;
    for (int row = 0; row < 5; ++row) {
        cell[highDigitTop + row] |= digitRow(code >> 4, row);
        cell[lowDigitTop + row] |= digitRow(code & 0xF, row);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        (void)std::fputs("usage: make-sample-font outfile\n", stderr);
        return 2;
    }
    static unsigned char font[cellfit::glyphCount * height];
    for (int code = 0; code < cellfit::glyphCount; ++code) {
        drawGlyph(code, font + static_cast<std::ptrdiff_t>(code) * height);
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr || std::fwrite(font, sizeof font, 1, file) != 1 || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
