#include "font/redraw.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace cellfit {
namespace {

constexpr std::size_t maxSide = maxRedrawSide;

// Division rounded towards minus infinity, for the pen's place near the cell's start.
long floorDivide(long a, long b) {
    const long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Where each old pixel of one axis goes: the block it would be drawn as, from blockStart[x]
// to blockStart[x + 1], and the pen's place in it, where a stroke's edge is drawn.
struct AxisMap {
    std::size_t oldSize;
    std::size_t newSize;
    bool scales;
    long blockStart[maxSide + 1];
    long penStart[maxSide];
    long penEnd[maxSide];
};

void mapAxis(const RedrawAxis& axis, std::size_t pen, AxisMap& map) {
    const long n = static_cast<long>(axis.oldSize);
    const long m = static_cast<long>(axis.newSize);
    const long p = static_cast<long>(pen);
    map.oldSize = axis.oldSize;
    map.newSize = axis.newSize;
    map.scales = axisScales(axis.oldSize, axis.newSize);
    for (long e = 0; e <= n; ++e) {
        map.blockStart[e] = map.scales ? (2 * e * m + n) / (2 * n) : e + axis.offset;
    }
    for (long x = 0; x < n; ++x) {
        if (!map.scales) {
            map.penStart[x] = x + axis.offset;
            map.penEnd[x] = x + axis.offset + 1;
            continue;
        }
        // the pen centred on the pixel's scaled centre, inside the cell
        long start = floorDivide((2 * x + 1) * m - p * n + n, 2 * n);
        start = start + p > m ? m - p : start;
        start = start < 0 ? 0 : start;
        map.penStart[x] = start;
        map.penEnd[x] = start + p;
    }
}

// A glyph as one word a line, pixel x at bit 63 - x, so that a span is lit with one mask.
struct Grid {
    std::size_t width;
    std::size_t height;
    std::uint64_t line[maxSide];
};

void unpackGlyph(const unsigned char* cell, std::size_t width, std::size_t lineBytes,
                 std::size_t height, Grid& grid) {
    grid.width = width;
    grid.height = height;
    const std::uint64_t mask = width >= 64 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> width);
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* bytes = cell + y * lineBytes;
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < lineBytes && i < 8; ++i) {
            word |= std::uint64_t{bytes[i]} << (56 - 8 * i);
        }
        grid.line[y] = word & mask;
    }
}

void packGlyph(const Grid& grid, std::size_t lineBytes, unsigned char* cell) {
    for (std::size_t y = 0; y < grid.height; ++y) {
        unsigned char* bytes = cell + y * lineBytes;
        for (std::size_t i = 0; i < lineBytes; ++i) {
            bytes[i] = static_cast<unsigned char>(grid.line[y] >> (56 - 8 * i));
        }
    }
}

bool litAt(const Grid& grid, long x, long y) {
    return x >= 0 && y >= 0 && static_cast<std::size_t>(x) < grid.width &&
           static_cast<std::size_t>(y) < grid.height && ((grid.line[y] >> (63 - x)) & 1U) != 0;
}

// The pixels from `start` to `end` (not included) of a line, within `width`.
std::uint64_t spanMask(long start, long end, std::size_t width) {
    start = start < 0 ? 0 : start;
    end = end > static_cast<long>(width) ? static_cast<long>(width) : end;
    if (end <= start) {
        return 0;
    }
    const std::uint64_t fromStart = ~std::uint64_t{0} >> start;
    return end >= 64 ? fromStart : fromStart & ~(~std::uint64_t{0} >> end);
}

void light(Grid& grid, long x, long y) {
    if (y >= 0 && static_cast<std::size_t>(y) < grid.height) {
        grid.line[y] |= spanMask(x, x + 1, grid.width);
    }
}

// One side's span of an old pixel in the new cell: from its neighbour's block edge where the
// neighbour is lit, so that a run stays whole; from the cell's edge where the pixel is at the
// old one and `toEdge`; else from the pen's edge.
struct Span {
    long start;
    long end;
};

Span spanOf(const AxisMap& map, long x, bool before, bool after, bool toEdge, bool block) {
    const long last = static_cast<long>(map.oldSize) - 1;
    Span span{map.penStart[x], map.penEnd[x]};
    // the pen's edges stay: in a shrinking cell a block may begin past its pen
    if ((before || block) && map.blockStart[x] < span.start) {
        span.start = map.blockStart[x];
    }
    if ((after || block) && map.blockStart[x + 1] > span.end) {
        span.end = map.blockStart[x + 1];
    }
    if (toEdge && x == 0) {
        span.start = 0;
    }
    if (toEdge && x == last) {
        span.end = static_cast<long>(map.newSize);
    }
    if (span.end <= span.start) {
        span.end = span.start + 1;
    }
    return span;
}

struct Box {
    Span across;
    Span down;
};

// The box an old pixel's part of the runs it is in down is drawn as, as thick as the pen
// across; a block fills its whole block.
Box downRunBoxOf(const Grid& old, const AxisMap& across, const AxisMap& down, GlyphKind kind,
                 long x, long y) {
    const bool block = kind == GlyphKind::Block;
    const bool lines = kind == GlyphKind::Lines || block;
    const bool acrossEdge = across.scales || lines;
    const bool downEdge = down.scales || lines;
    const Span downRun =
        spanOf(down, y, litAt(old, x, y - 1), litAt(old, x, y + 1), downEdge, block && down.scales);
    const Span acrossPen = spanOf(across, x, false, false, acrossEdge, block && across.scales);
    return Box{acrossPen, downRun};
}

// The corner of a box that faces the given way: its last pixel where `later`, else its first.
long cornerOf(const Span& span, bool later) {
    return later ? span.end - 1 : span.start;
}

void fillBox(Grid& grid, const Box& box) {
    const std::uint64_t mask = spanMask(box.across.start, box.across.end, grid.width);
    const long last = static_cast<long>(grid.height);
    for (long y = box.down.start < 0 ? 0 : box.down.start; y < box.down.end && y < last; ++y) {
        grid.line[y] |= mask;
    }
}

// An 8-connected line of pixels from one point to the other, ends included.
void drawLine(Grid& grid, long x0, long y0, long x1, long y1) {
    const long dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const long dy = y1 > y0 ? y0 - y1 : y1 - y0;
    const long stepX = x0 < x1 ? 1 : -1;
    const long stepY = y0 < y1 ? 1 : -1;
    long error = dx + dy;
    for (;;) {
        light(grid, x0, y0);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        const long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

// Two pixels that touch only at a corner are joined by a line between the facing corners of
// their boxes, drawn as thin as the pen: a thin diagonal stays thin and whole.
void joinCorner(const Grid& old, const AxisMap& across, const AxisMap& down, GlyphKind kind, long x,
                long y, long dy, Grid& out) {
    if (!litAt(old, x + 1, y + dy) || litAt(old, x + 1, y) || litAt(old, x, y + dy)) {
        return;
    }
    const Box here = downRunBoxOf(old, across, down, kind, x, y);
    const Box there = downRunBoxOf(old, across, down, kind, x + 1, y + dy);
    drawLine(out, cornerOf(here.across, true), cornerOf(here.down, dy > 0),
             cornerOf(there.across, false), cornerOf(there.down, dy < 0));
}

// The pixel of a line's bit.
long pixelOfBit(std::uint64_t bit) {
    return 64 - static_cast<long>(std::bit_width(bit));
}

// How the glyph's kind draws the boxes of its pixels, on each axis.
struct Edges {
    bool acrossEdge;
    bool downEdge;
    bool acrossBlock;
    bool downBlock;
};

Edges edgesOf(const AxisMap& across, const AxisMap& down, GlyphKind kind) {
    const bool block = kind == GlyphKind::Block;
    const bool lines = kind == GlyphKind::Lines || block;
    return Edges{across.scales || lines, down.scales || lines, block && across.scales,
                 block && down.scales};
}

// Each run of lit pixels of a line, drawn as one box: from its first pixel's start to its
// last pixel's end, as thick as the pen down. The boxes of its pixels would make the same.
void drawRunsAcross(const Grid& old, const AxisMap& across, const AxisMap& down, Edges edges,
                    Grid& out) {
    for (std::size_t y = 0; y < old.height; ++y) {
        const Span pen =
            spanOf(down, static_cast<long>(y), false, false, edges.downEdge, edges.downBlock);
        std::uint64_t rest = old.line[y];
        long x = 0;
        while (rest != 0) {
            const int skip = std::countl_zero(rest);
            rest <<= skip;
            x += skip;
            const int run = std::countl_one(rest);
            const long last = x + run - 1;
            const Span span{
                spanOf(across, x, false, run > 1, edges.acrossEdge, edges.acrossBlock).start,
                spanOf(across, last, run > 1, false, edges.acrossEdge, edges.acrossBlock).end};
            fillBox(out, Box{span, pen});
            x += run;
            rest = run >= 64 ? 0 : rest << run;
        }
    }
}

// The same for each run down a column, as thick as the pen across.
void drawRunsDown(const Grid& old, const AxisMap& across, const AxisMap& down, Edges edges,
                  Grid& out) {
    for (std::size_t y = 0; y < old.height; ++y) {
        const std::uint64_t above = y > 0 ? old.line[y - 1] : 0;
        for (std::uint64_t starts = old.line[y] & ~above; starts != 0; starts &= starts - 1) {
            const long x = pixelOfBit(starts & -starts);
            const std::uint64_t bit = starts & -starts;
            std::size_t last = y;
            while (last + 1 < old.height && (old.line[last + 1] & bit) != 0) {
                ++last;
            }
            const bool tall = last > y;
            const long first = static_cast<long>(y);
            const long end = static_cast<long>(last);
            const Span span{spanOf(down, first, false, tall, edges.downEdge, edges.downBlock).start,
                            spanOf(down, end, tall, false, edges.downEdge, edges.downBlock).end};
            fillBox(out, Box{spanOf(across, x, false, false, edges.acrossEdge, edges.acrossBlock),
                             span});
        }
    }
}

// Four pixels lit in a square fill the new cell between their pens, so that a solid part
// stays solid: each run of such squares along two lines as one box.
void fillSquares(const Grid& old, const AxisMap& across, const AxisMap& down, Grid& out) {
    for (std::size_t y = 0; y + 1 < old.height; ++y) {
        const std::uint64_t upper = old.line[y];
        const std::uint64_t lower = old.line[y + 1];
        std::uint64_t rest = upper & (upper << 1) & lower & (lower << 1);
        long x = 0;
        while (rest != 0) {
            const int skip = std::countl_zero(rest);
            rest <<= skip;
            x += skip;
            const int run = std::countl_one(rest);
            fillBox(out, Box{Span{across.penStart[x], across.penEnd[x + run]},
                             Span{down.penStart[y], down.penEnd[y + 1]}});
            x += run;
            rest = run >= 64 ? 0 : rest << run;
        }
    }
}

// Every pair of pixels that touch only at a corner, joined.
void joinCorners(const Grid& old, const AxisMap& across, const AxisMap& down, GlyphKind kind,
                 Grid& out) {
    for (std::size_t y = 0; y + 1 < old.height; ++y) {
        const std::uint64_t upper = old.line[y];
        const std::uint64_t lower = old.line[y + 1];
        // down to the right from the upper line, and up to the right from the lower
        for (std::uint64_t rest = upper & (lower << 1) & ~(upper << 1) & ~lower; rest != 0;
             rest &= rest - 1) {
            joinCorner(old, across, down, kind, pixelOfBit(rest & -rest), static_cast<long>(y), 1,
                       out);
        }
        for (std::uint64_t rest = lower & (upper << 1) & ~(lower << 1) & ~upper; rest != 0;
             rest &= rest - 1) {
            joinCorner(old, across, down, kind, pixelOfBit(rest & -rest), static_cast<long>(y + 1),
                       -1, out);
        }
    }
}

// The fewest lines (across = false) or columns after which a shade's pattern repeats, over
// all of them or all but the last, which some fonts add to fill a cell of an odd height; the
// whole side where it does not repeat at least twice.
std::size_t patternPeriod(const Grid& old, bool across) {
    const std::size_t side = across ? old.width : old.height;
    const std::size_t other = across ? old.height : old.width;
    for (std::size_t period = 1; 2 * period <= side; ++period) {
        for (const std::size_t count : {side, side - 1}) {
            bool repeats = 2 * period <= count;
            for (std::size_t i = period; repeats && i < count; ++i) {
                for (std::size_t j = 0; repeats && j < other; ++j) {
                    const long a = static_cast<long>(i);
                    const long b = static_cast<long>(i - period);
                    const long at = static_cast<long>(j);
                    repeats = across ? litAt(old, a, at) == litAt(old, b, at)
                                     : litAt(old, at, a) == litAt(old, at, b);
                }
            }
            if (repeats) {
                return period;
            }
        }
    }
    return side;
}

// The old pixel a shade's pattern of `period` puts at `place`: from the first where the axis
// scales, from the old pixels' own places where it is padded.
long wrap(long place, const RedrawAxis& axis, std::size_t period) {
    const long n = static_cast<long>(period);
    if (n == 0) {
        return 0;
    }
    const long offset = axisScales(axis.oldSize, axis.newSize) ? 0 : axis.offset;
    return ((place - offset) % n + n) % n;
}

void drawShade(const Grid& old, const RedrawAxis& across, const RedrawAxis& down, Grid& out) {
    const std::size_t columns = patternPeriod(old, true);
    const std::size_t lines = patternPeriod(old, false);
    for (std::size_t y = 0; y < out.height; ++y) {
        const long fromY = wrap(static_cast<long>(y), down, lines);
        for (std::size_t x = 0; x < out.width; ++x) {
            if (litAt(old, wrap(static_cast<long>(x), across, columns), fromY)) {
                light(out, static_cast<long>(x), static_cast<long>(y));
            }
        }
    }
}

void drawGlyph(const Grid& old, const RedrawAxis& acrossAxis, const RedrawAxis& downAxis,
               const AxisMap& across, const AxisMap& down, GlyphKind kind, Grid& out) {
    std::memset(out.line, 0, sizeof out.line);
    if (kind == GlyphKind::Shade) {
        drawShade(old, acrossAxis, downAxis, out);
        return;
    }
    const Edges edges = edgesOf(across, down, kind);
    drawRunsAcross(old, across, down, edges, out);
    drawRunsDown(old, across, down, edges, out);
    fillSquares(old, across, down, out);
    joinCorners(old, across, down, kind, out);
}

// Counts the runs of lit pixels of each line of `glyph`, by their lengths up to `longest`.
void countRunsAcross(const Grid& glyph, std::size_t longest, std::size_t* count) {
    for (std::size_t y = 0; y < glyph.height; ++y) {
        std::uint64_t rest = glyph.line[y];
        while (rest != 0) {
            rest <<= std::countl_zero(rest);
            const int run = std::countl_one(rest);
            if (static_cast<std::size_t>(run) <= longest) {
                ++count[run];
            }
            rest = run >= 64 ? 0 : rest << run;
        }
    }
}

// The pixels lit in `bits`. Not std::popcount: without the processor's instruction the
// compiler calls libgcc_s for it, a library more to load at every start.
std::size_t litCount(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555U);
    bits = (bits & 0x3333333333333333U) + ((bits >> 2) & 0x3333333333333333U);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fU;
    return static_cast<std::size_t>((bits * 0x0101010101010101U) >> 56);
}

// The same down the columns: every column at once, the runs of each length that end on a
// line found as the lines above it that are all lit there.
void countRunsDown(const Grid& glyph, std::size_t longest, std::size_t* count) {
    for (std::size_t y = 0; y < glyph.height; ++y) {
        const std::uint64_t below = y + 1 < glyph.height ? glyph.line[y + 1] : 0;
        std::uint64_t through = ~below;
        for (std::size_t length = 1; length <= longest && length <= y + 1; ++length) {
            through &= glyph.line[y + 1 - length];
            if (through == 0) {
                break;
            }
            const std::uint64_t above = y >= length ? glyph.line[y - length] : 0;
            count[length] += litCount(through & ~above);
        }
    }
}

bool sameCell(const RedrawAxis& axis) {
    return axis.oldSize == axis.newSize && axis.offset == 0;
}

} // namespace

bool axisScales(std::size_t oldSize, std::size_t newSize) {
    // scaled when the new size is at least 1.3 times the old, or smaller: a cut would lose
    // what a glyph has at its edges, an underline or a descender, and may leave it blank
    return newSize * 10 >= oldSize * leastScaleTenths || newSize < oldSize;
}

std::size_t typicalStroke(const GlyphCells& cells, bool across) {
    const std::size_t side = across ? cells.width : cells.height;
    const std::size_t longest = side / 4 > 0 ? side / 4 : 1;
    std::size_t count[maxSide + 1] = {};
    static Grid glyph;
    for (std::size_t g = 0; g < cells.glyphs; ++g) {
        unpackGlyph(cells.bytes + g * cells.height * cells.lineBytes, cells.width, cells.lineBytes,
                    cells.height, glyph);
        if (across) {
            countRunsAcross(glyph, longest, count);
        } else {
            countRunsDown(glyph, longest, count);
        }
    }
    std::size_t typical = 1;
    for (std::size_t length = 2; length <= longest; ++length) {
        typical = count[length] > count[typical] ? length : typical;
    }
    return typical;
}

std::size_t penWidth(const RedrawAxis& axis, StrokeWeight weight, std::size_t cellHeight) {
    if (!axisScales(axis.oldSize, axis.newSize)) {
        return 1;
    }
    // No wider than the narrowest block an old pixel becomes: the pen stays in its pixel's
    // block, so that two strokes a pixel apart stay apart.
    const std::size_t widest = axis.newSize / axis.oldSize > 1 ? axis.newSize / axis.oldSize : 1;
    std::size_t pen = (2 * axis.newSize + axis.oldSize) / (2 * axis.oldSize);
    if (axis.stroke < 2 && weight == StrokeWeight::Thin) {
        pen = 1;
    } else if (axis.stroke < 2 && weight == StrokeWeight::Drawn) {
        pen = cellHeight / 14;
    }
    return pen < 1 ? 1 : pen > widest ? widest : pen;
}

void redrawCells(const GlyphCells& input, const RedrawAxis& across, const RedrawAxis& down,
                 StrokeWeight weight, const GlyphKind* kinds, unsigned char* output) {
    const std::size_t lineBytes = (across.newSize + 7) / 8;
    const std::size_t newCell = down.newSize * lineBytes;
    const std::size_t oldCell = input.height * input.lineBytes;
    if (sameCell(across) && sameCell(down)) {
        std::memcpy(output, input.bytes, input.glyphs * oldCell);
        return;
    }
    static AxisMap acrossMap;
    static AxisMap downMap;
    static Grid old;
    static Grid out;
    mapAxis(across, penWidth(across, weight, down.newSize), acrossMap);
    mapAxis(down, penWidth(down, weight, down.newSize), downMap);
    out.width = across.newSize;
    out.height = down.newSize;
    for (std::size_t glyph = 0; glyph < input.glyphs; ++glyph) {
        unpackGlyph(input.bytes + glyph * oldCell, input.width, input.lineBytes, input.height, old);
        const GlyphKind kind = kinds != nullptr ? kinds[glyph] : GlyphKind::Letter;
        drawGlyph(old, across, down, acrossMap, downMap, kind, out);
        packGlyph(out, lineBytes, output + glyph * newCell);
    }
}

} // namespace cellfit
