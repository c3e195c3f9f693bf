// The lines a height change adds to a glyph, drawn from the glyph itself rather than left
// blank: how line drawing and block elements still fill their cells as a font grows.
#pragma once

#include <cstddef>

namespace cellfit {

// One glyph as its cell grows: its old lines at `old`, and its new cell at `cell`, which
// holds the old lines from line `topLines` on and blank lines around them, as the height
// change left it. Lines are `lineBytes` bytes, of which the first `width` bits are pixels.
struct GrowingGlyph {
    const unsigned char* old;
    unsigned char* cell;
    std::size_t width;
    std::size_t lineBytes;
    std::size_t oldHeight;
    std::size_t newHeight;
    std::size_t topLines;
};

// True when no pixel of the line is lit; the bits past the width are no pixels.
bool lineIsBlank(const unsigned char* line, std::size_t lineBytes, std::size_t width);

// True when every pixel of the line is lit.
bool lineIsFull(const unsigned char* line, std::size_t lineBytes, std::size_t width);

// Each added line repeats the old edge line on its side, so that a stroke that reaches the
// edge goes on to the new one. True when that changed the cell: an edge line was not blank.
bool repeatEdges(const GrowingGlyph& glyph);

// True when the `count` lines at `lines` are all the same line.
bool oneLineThrough(const unsigned char* lines, std::size_t lineBytes, std::size_t count);

// The most lines a pattern may take for repeatingPeriod to find it.
constexpr std::size_t maxPatternLines = 2048;

// The fewest lines after which the `count` lines at `lines` repeat themselves, where they
// repeat at least twice over (twice the period at most `count`), as a shade's pattern does;
// 0 where they do not, or only in a pattern of more than maxPatternLines. Linear in `count`.
std::size_t repeatingPeriod(const unsigned char* lines, std::size_t lineBytes, std::size_t count);

// A pattern of lines: `lines` old lines from line `first` on, which repeat every `period`.
struct LinePattern {
    std::size_t period; // 0: no pattern
    std::size_t first;
    std::size_t lines;
};

// The added lines carry on the pattern both ways, as a shade's pattern does: each as if the
// pattern's lines went on beyond its first and its last line, an old line outside them
// (one that a font put at an end to fill its cell) left where it is. True when that
// changed the cell.
bool continuePattern(const GrowingGlyph& glyph, const LinePattern& pattern);

// The most equal lines one after another, none of them blank, among the `count` lines at
// `lines`.
std::size_t longestLitRun(const unsigned char* lines, std::size_t lineBytes, std::size_t width,
                          std::size_t count);

// Blanks the cell's added lines again, as the height change left them.
void blankAdded(const GrowingGlyph& glyph);

// A glyph drawn in two parts, an upper and a lower, each one line repeated and the two
// different: the first line of the lower part. 0 when the glyph is not drawn so.
std::size_t twoPartSplit(const unsigned char* lines, std::size_t lineBytes, std::size_t height);

// The first line of the lower part in a cell of `height` lines whose upper part is `eighths`
// eighths of it (1 to 7): the nearest line, a half rounded up into the lower part, as the
// console's own fonts draw a half block in a cell of an odd height.
std::size_t eighthsSplit(unsigned eighths, std::size_t height);

// Draws the new cell in the two parts of the old glyph, which changes to its lower part at
// `oldSplit`: the upper part's line down to `newSplit`, the lower part's from there. True
// when that changed the cell.
bool redrawTwoParts(const GrowingGlyph& glyph, std::size_t oldSplit, std::size_t newSplit);

} // namespace cellfit
