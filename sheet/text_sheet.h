// The picture of a font as text, for a terminal: Unicode half blocks, two scan lines to a
// character, glyphs in a grid with their numbers in hex along the edges, or a sample text.
#pragma once

#include "sheet/sheet.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// A cell that shows no glyph: past the end of a sample's line.
constexpr std::uint32_t blankCell = UINT32_MAX;

// How the cells are set out.
enum class Arrangement : unsigned char {
    Sample, // one after another, as the console shows a text
    Grid,   // hex numbers along the top and the left, a space between cells
};

struct TextLayout {
    const Sheet* sheet;          // the font, or the comparison, and how its cells align
    const std::uint32_t* glyphs; // the glyph in each cell, or blankCell; null: glyph i in cell i
    std::size_t cells;
    std::size_t perRow; // cells to a row
    Arrangement arrangement;
    bool colour; // ANSI red for what a comparison lost; else marks of their own
};

// The cells of `glyphWidth` pixels that fit `columns` characters: in a grid of `glyphs`, the
// largest power of two, so that the numbers read as a table, beside row numbers as wide as
// they need; in a sample, as many as fit.
std::size_t cellsPerRow(std::size_t columns, std::size_t glyphWidth, std::size_t glyphs,
                        Arrangement arrangement);

// The text's lines.
std::size_t textLines(const TextLayout& layout);

// The most bytes a line takes, its line end included.
std::size_t textLineBytes(const TextLayout& layout);

// Line `line` of the text, with its line end, into `out` (room for textLineBytes); gives
// its length. A character shows two scan lines: space, ▀, ▄ or █ for the ink. What a
// comparison lost is red, with colour; without, ░ where it is alone and ▓ beside ink.
std::size_t drawTextLine(const TextLayout& layout, std::size_t line, char* out);

} // namespace cellfit
