#include "font/extension.h"

#include "font/font_image.h"

#include <cstdint>
#include <cstring>

namespace cellfit {
namespace {

const unsigned char* oldLine(const GrowingGlyph& glyph, std::size_t line) {
    return glyph.old + line * glyph.lineBytes;
}

// Puts `from` into line `line` of the new cell; true when that changed it.
bool putLine(const GrowingGlyph& glyph, std::size_t line, const unsigned char* from) {
    unsigned char* to = glyph.cell + line * glyph.lineBytes;
    if (std::memcmp(to, from, glyph.lineBytes) == 0) {
        return false;
    }
    std::memcpy(to, from, glyph.lineBytes);
    return true;
}

bool isAdded(const GrowingGlyph& glyph, std::size_t line) {
    return line < glyph.topLines || line >= glyph.topLines + glyph.oldHeight;
}

bool sameLines(const unsigned char* lines, std::size_t lineBytes, std::size_t a, std::size_t b) {
    return std::memcmp(lines + a * lineBytes, lines + b * lineBytes, lineBytes) == 0;
}

// True when lines `from` to `to` (not included) all equal line `from`.
bool oneLineRepeated(const unsigned char* lines, std::size_t lineBytes, std::size_t from,
                     std::size_t to) {
    for (std::size_t line = from + 1; line < to; ++line) {
        if (!sameLines(lines, lineBytes, from, line)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool lineIsBlank(const unsigned char* line, std::size_t lineBytes, std::size_t width) {
    // There is no last byte to mask here, and lineBytes - 1 would wrap round.
    if (lineBytes == 0) {
        return true;
    }
    for (std::size_t i = 0; i + 1 < lineBytes; ++i) {
        if (line[i] != 0) {
            return false;
        }
    }
    return (line[lineBytes - 1] & lastByteMask(width)) == 0;
}

bool lineIsFull(const unsigned char* line, std::size_t lineBytes, std::size_t width) {
    if (lineBytes == 0) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < lineBytes; ++i) {
        if (line[i] != 0xFFU) {
            return false;
        }
    }
    const unsigned char mask = lastByteMask(width);
    return (line[lineBytes - 1] & mask) == mask;
}

bool repeatEdges(const GrowingGlyph& glyph) {
    // Without old lines there is no edge to repeat, and oldHeight - 1 would wrap.
    if (glyph.oldHeight == 0) {
        return false;
    }
    bool changed = false;
    for (std::size_t line = 0; line < glyph.newHeight; ++line) {
        if (isAdded(glyph, line)) {
            const std::size_t edge = line < glyph.topLines ? 0 : glyph.oldHeight - 1;
            // putLine stands before the ||, which would otherwise skip drawing once `changed` is
            // true.
            changed = putLine(glyph, line, oldLine(glyph, edge)) || changed;
        }
    }
    return changed;
}

bool oneLineThrough(const unsigned char* lines, std::size_t lineBytes, std::size_t count) {
    return count == 0 || oneLineRepeated(lines, lineBytes, 0, count);
}

// The smallest period of lines that repeat at least twice over is the smallest period of
// every first part of them twice its length or longer, so the prefix function runs over
// the first 2 * maxPatternLines lines at most, and the rest is only held to its period.
std::size_t repeatingPeriod(const unsigned char* lines, std::size_t lineBytes, std::size_t count) {
    constexpr std::size_t window = 2 * maxPatternLines;
    const std::size_t first = count < window ? count : window;
    if (first < 2) {
        return 0;
    }
    // border[i]: the length of the longest run of lines that both begins and ends lines 0..i
    std::uint16_t border[window];
    border[0] = 0;
    for (std::size_t line = 1; line < first; ++line) {
        std::size_t length = border[line - 1];
        while (length > 0 && !sameLines(lines, lineBytes, line, length)) {
            length = border[length - 1];
        }
        if (sameLines(lines, lineBytes, line, length)) {
            ++length;
        }
        border[line] = static_cast<std::uint16_t>(length);
    }
    const std::size_t period = first - border[first - 1];
    if (2 * period > first) {
        return 0;
    }
    for (std::size_t line = first; line < count; ++line) {
        if (!sameLines(lines, lineBytes, line, line - period)) {
            return 0;
        }
    }
    return period;
}

bool continuePattern(const GrowingGlyph& glyph, const LinePattern& pattern) {
    const std::size_t period = pattern.period;
    if (period == 0 || pattern.lines == 0) {
        return false;
    }
    bool changed = false;
    const std::size_t oldEnd = glyph.topLines + glyph.oldHeight;
    for (std::size_t line = 0; line < glyph.newHeight; ++line) {
        if (!isAdded(glyph, line)) {
            continue;
        }
        // the pattern's line for this place: so many lines before its first, or after its last
        const std::size_t place = line < glyph.topLines
                                      ? (period - (glyph.topLines - line) % period) % period
                                      : (pattern.lines - 1 + line - oldEnd + 1) % period;
        changed = putLine(glyph, line, oldLine(glyph, pattern.first + place)) || changed;
    }
    return changed;
}

std::size_t longestLitRun(const unsigned char* lines, std::size_t lineBytes, std::size_t width,
                          std::size_t count) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t line = 0; line < count; ++line) {
        if (lineIsBlank(lines + line * lineBytes, lineBytes, width)) {
            run = 0;
            continue;
        }
        run = line > 0 && run > 0 && sameLines(lines, lineBytes, line - 1, line) ? run + 1 : 1;
        longest = run > longest ? run : longest;
    }
    return longest;
}

void blankAdded(const GrowingGlyph& glyph) {
    for (std::size_t line = 0; line < glyph.newHeight; ++line) {
        if (isAdded(glyph, line)) {
            std::memset(glyph.cell + line * glyph.lineBytes, 0, glyph.lineBytes);
        }
    }
}

std::size_t twoPartSplit(const unsigned char* lines, std::size_t lineBytes, std::size_t height) {
    std::size_t split = 1;
    while (split < height && sameLines(lines, lineBytes, 0, split)) {
        ++split;
    }
    if (split == height || !oneLineRepeated(lines, lineBytes, split, height)) {
        return 0;
    }
    return split;
}

std::size_t eighthsSplit(unsigned eighths, std::size_t height) {
    // Adding 3, not 4, sends an exact half down: 4 eighths of 17 is 71 / 8 = 8, while 7 eighths is
    // 122 / 8 = 15.
    return (eighths * height + 3) / 8;
}

bool redrawTwoParts(const GrowingGlyph& glyph, std::size_t oldSplit, std::size_t newSplit) {
    bool changed = false;
    for (std::size_t line = 0; line < glyph.newHeight; ++line) {
        // Old lines are redrawn too, because the boundary moves; topLines plays no part.
        const std::size_t from = line < newSplit ? 0 : oldSplit;
        changed = putLine(glyph, line, oldLine(glyph, from)) || changed;
    }
    return changed;
}

} // namespace cellfit
