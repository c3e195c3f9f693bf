/*
 * Fills the lines a taller cell gains by copying lines of the old glyph into it. linePeriod and
 * twoPartSplit measure the old lines, in the form continuePeriod and redrawTwoParts take as
 * arguments; repeatEdges needs no measuring. The drawing functions read from `old` and write to
 * `cell`, which must not overlap, so a line just drawn never becomes a source. They share putLine,
 * whose result tells them whether the cell changed.
 */
#include "font/extension.h"

#include "font/font_image.h"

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

std::size_t linePeriod(const unsigned char* lines, std::size_t lineBytes, std::size_t count) {
    for (std::size_t period = 1; period < count; ++period) {
        bool repeats = true;
        // A last repetition may be cut short: five lines A B A B A have period 2.
        for (std::size_t line = 0; repeats && line + period < count; ++line) {
            repeats = sameLines(lines, lineBytes, line, line + period);
        }
        if (repeats) {
            return period;
        }
    }
    return count;
}

bool continuePeriod(const GrowingGlyph& glyph, std::size_t period) {
    if (period == 0) {
        return false;
    }
    bool changed = false;
    for (std::size_t line = 0; line < glyph.newHeight; ++line) {
        if (!isAdded(glyph, line)) {
            continue;
        }
        // the old line this one stands for, counted from the old top, within the period
        const std::size_t back = (glyph.topLines - line) % period;
        const std::size_t from =
            line < glyph.topLines ? (period - back) % period : (line - glyph.topLines) % period;
        changed = putLine(glyph, line, oldLine(glyph, from)) || changed;
    }
    return changed;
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
