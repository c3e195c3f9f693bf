#include "font/alignment.h"

#include <array>
#include <cstring>

// Where a height change cuts: apart from the change itself, so that cellfit, which always
// keeps the top lines, links none of it.
namespace cellfit {
namespace {

// The lit pixels of a byte of scan line; a table, where a builtin would need libgcc.
constexpr std::array<unsigned char, 256> countBits() {
    std::array<unsigned char, 256> counts{};
    for (std::size_t byte = 1; byte < counts.size(); ++byte) {
        counts[byte] = static_cast<unsigned char>((byte & 1U) + counts[byte >> 1U]);
    }
    return counts;
}

constexpr std::array<unsigned char, 256> bitCounts = countBits();

// The lit pixels of the whole scan lines from `from` to `to`: every bit set, less those of
// the padding in each line's last byte, which `lastMask` leaves out.
std::size_t litPixelsOfLines(const unsigned char* from, const unsigned char* to,
                             std::size_t lineBytes, unsigned char lastMask) {
    std::size_t lit = 0;
    for (const unsigned char* byte = from; byte < to; ++byte) {
        lit += bitCounts[*byte];
    }
    if (lastMask != 0xFFU) {
        const auto padding = static_cast<unsigned char>(~lastMask);
        for (const unsigned char* last = from + lineBytes - 1; last < to; last += lineBytes) {
            lit -= bitCounts[*last & padding];
        }
    }
    return lit;
}

// The lit pixels of one scan line of `lineBytes` bytes (at least one), whose last byte's
// pixels are `lastMask`. Lines of one and two bytes, the most common, are counted directly.
std::size_t litPixels(const unsigned char* line, std::size_t lineBytes, unsigned char lastMask) {
    if (lineBytes == 1) {
        return bitCounts[line[0] & lastMask];
    }
    if (lineBytes == 2) {
        return static_cast<std::size_t>(bitCounts[line[0]]) + bitCounts[line[1] & lastMask];
    }
    std::size_t lit = bitCounts[line[lineBytes - 1] & lastMask];
    for (std::size_t i = 0; i + 1 < lineBytes; ++i) {
        lit += bitCounts[line[i]];
    }
    return lit;
}

// litPerLine[r], for r below the cells' height, is the lit pixels of line r of every glyph.
void countLitLines(const GlyphCells& cells, std::uint32_t* litPerLine) {
    std::memset(litPerLine, 0, cells.height * sizeof *litPerLine);
    if (cells.lineBytes == 0) {
        return;
    }
    const unsigned char mask = lastByteMask(cells.width);
    const std::size_t lineBytes = cells.lineBytes;
    const unsigned char* line = cells.bytes;
    for (std::size_t glyph = 0; glyph < cells.glyphs; ++glyph) {
        for (std::size_t r = 0; r < cells.height; ++r, line += lineBytes) {
            litPerLine[r] += static_cast<std::uint32_t>(litPixels(line, lineBytes, mask));
        }
    }
}

// The lit pixels that a cut of `top` lines at the top and `dropped - top` at the bottom
// turns off, from the sums of the lines above `top` and below the kept ones.
std::uint64_t cutLoss(const std::uint32_t* litPerLine, std::size_t height, std::size_t dropped,
                      std::size_t top) {
    std::uint64_t loss = 0;
    for (std::size_t line = 0; line < top; ++line) {
        loss += litPerLine[line];
    }
    for (std::size_t line = height - (dropped - top); line < height; ++line) {
        loss += litPerLine[line];
    }
    return loss;
}

std::size_t distance(std::size_t a, std::size_t b) {
    return a < b ? b - a : a - b;
}

// One pass over the cuts: each next cut drops one more line at the top and keeps one more
// at the bottom.
std::size_t leastLossCut(const std::uint32_t* litPerLine, std::size_t height, std::size_t dropped) {
    const std::size_t center = dropped / 2;
    std::uint64_t loss = cutLoss(litPerLine, height, dropped, 0);
    std::uint64_t bestLoss = loss;
    std::size_t best = 0;
    for (std::size_t top = 1; top <= dropped; ++top) {
        loss += litPerLine[top - 1];
        loss -= litPerLine[height - dropped + top - 1];
        if (loss < bestLoss ||
            (loss == bestLoss && distance(top, center) < distance(best, center))) {
            bestLoss = loss;
            best = top;
        }
    }
    return best;
}

// The lit pixels of the line `old` that the line `now` lacks, `now` null for a line that is
// gone.
std::size_t lostPixels(const unsigned char* old, const unsigned char* now, std::size_t lineBytes,
                       unsigned char lastMask) {
    std::size_t lost = 0;
    for (std::size_t i = 0; i < lineBytes; ++i) {
        const unsigned char mask = i + 1 == lineBytes ? lastMask : 0xFFU;
        const auto kept = static_cast<unsigned char>(now == nullptr ? 0U : now[i]);
        lost += bitCounts[old[i] & static_cast<unsigned char>(~kept) & mask];
    }
    return lost;
}

} // namespace

bool alignmentNamed(const char* name, Alignment& alignment) {
    constexpr struct {
        const char* name;
        Alignment alignment;
    } names[] = {{"top", Alignment::Top},
                 {"bottom", Alignment::Bottom},
                 {"center", Alignment::Center},
                 {"least-loss", Alignment::LeastLoss}};
    for (const auto& entry : names) {
        if (std::strcmp(name, entry.name) == 0) {
            alignment = entry.alignment;
            return true;
        }
    }
    return false;
}

std::size_t cellLinesAtTop(Alignment alignment, const GlyphCells& cells, std::size_t newHeight,
                           std::uint32_t* litPerLine) {
    const bool shrinks = newHeight < cells.height;
    const std::size_t change = shrinks ? cells.height - newHeight : newHeight - cells.height;
    switch (alignment) {
    case Alignment::Top:
        return 0;
    case Alignment::Bottom:
        return change;
    case Alignment::LeastLoss:
        if (shrinks) {
            countLitLines(cells, litPerLine);
            return leastLossCut(litPerLine, cells.height, change);
        }
        break;
    case Alignment::Center:
        break;
    }
    return change / 2;
}

CellLoss measureLoss(const GlyphCells& cells, std::size_t newHeight, std::size_t topLines) {
    CellLoss loss{0, 0};
    if (newHeight >= cells.height || cells.lineBytes == 0) {
        return loss;
    }
    const unsigned char mask = lastByteMask(cells.width);
    const std::size_t lineBytes = cells.lineBytes;
    const std::size_t cell = cells.height * lineBytes;
    const std::size_t keptFrom = topLines * lineBytes;
    const std::size_t keptTo = (topLines + newHeight) * lineBytes;
    for (std::size_t glyph = 0; glyph < cells.glyphs; ++glyph) {
        const unsigned char* bytes = cells.bytes + glyph * cell;
        const std::size_t lost = litPixelsOfLines(bytes, bytes + keptFrom, lineBytes, mask) +
                                 litPixelsOfLines(bytes + keptTo, bytes + cell, lineBytes, mask);
        loss.pixels += lost;
        loss.glyphs += lost != 0 ? 1 : 0;
    }
    return loss;
}

CellLoss comparedLoss(const GlyphCells& old, const GlyphCells& font, std::size_t topLines) {
    CellLoss loss{0, 0};
    const bool shrinks = font.height < old.height;
    const unsigned char mask = lastByteMask(old.width);
    for (std::size_t glyph = 0; glyph < old.glyphs && glyph < font.glyphs; ++glyph) {
        std::size_t lost = 0;
        for (std::size_t line = 0; line < old.height; ++line) {
            // the line of `font` that this line of `old` became, if it was kept
            const std::size_t cellLine = line + (shrinks ? 0 : topLines);
            const std::size_t fontTop = shrinks ? topLines : 0;
            const bool kept = cellLine >= fontTop && cellLine - fontTop < font.height;
            const unsigned char* now =
                kept ? font.bytes + (glyph * font.height + cellLine - fontTop) * font.lineBytes
                     : nullptr;
            lost += lostPixels(old.bytes + (glyph * old.height + line) * old.lineBytes, now,
                               old.lineBytes, mask);
        }
        loss.pixels += lost;
        loss.glyphs += lost != 0 ? 1 : 0;
    }
    return loss;
}

std::size_t differingPixels(const GlyphCells& old, const GlyphCells& font, std::size_t topLines) {
    const bool shrinks = font.height < old.height;
    // the taller of the two, and where the other's lines begin within it
    const GlyphCells& tall = shrinks ? old : font;
    const GlyphCells& short_ = shrinks ? font : old;
    const unsigned char mask = lastByteMask(old.width);
    std::size_t differing = 0;
    for (std::size_t glyph = 0; glyph < old.glyphs && glyph < font.glyphs; ++glyph) {
        for (std::size_t line = 0; line < tall.height; ++line) {
            const unsigned char* tallLine =
                tall.bytes + (glyph * tall.height + line) * tall.lineBytes;
            const bool both = line >= topLines && line - topLines < short_.height;
            const unsigned char* shortLine =
                both ? short_.bytes + (glyph * short_.height + line - topLines) * short_.lineBytes
                     : nullptr;
            differing += lostPixels(tallLine, shortLine, tall.lineBytes, mask);
            if (both) {
                differing += lostPixels(shortLine, tallLine, tall.lineBytes, mask);
            }
        }
    }
    return differing;
}

std::size_t bestMatchTop(const GlyphCells& old, const GlyphCells& font) {
    const std::size_t change =
        old.height > font.height ? old.height - font.height : font.height - old.height;
    // the named alignments first, so that of equal offsets the one a user would name wins
    std::size_t best = 0;
    std::size_t fewest = differingPixels(old, font, 0);
    for (const std::size_t named : {change / 2, change}) {
        const std::size_t differing = differingPixels(old, font, named);
        if (differing < fewest) {
            best = named;
            fewest = differing;
        }
    }
    for (std::size_t distance = 1; distance <= change; ++distance) {
        for (const std::size_t top : {change / 2 - distance, change / 2 + distance}) {
            if (top >= change) { // past the last (the subtraction wrapped), or Bottom's
                continue;
            }
            const std::size_t differing = differingPixels(old, font, top);
            if (differing < fewest) {
                best = top;
                fewest = differing;
            }
        }
    }
    return best;
}

} // namespace cellfit
