// redraw-measure: how close a redrawn font comes to the same family drawn by hand at the larger
// size, beside the best that --scale and the height change give. bench/redraw-measure.sh runs
// it over the installed families.
//
// Usage: redraw-measure SMALL LARGE [SMALL LARGE]...
// For each pair: the smaller font made to the larger's cell, each code point both have
// (matched by their Unicode tables) compared with the larger's glyph at the offset within 2
// pixels each way where they differ least. Prints, for each way of making it, the share of
// the cell's pixels that differ (lit pixels pushed out of the cell count), and the share of
// lit pixels of both glyphs more than one pixel from any lit pixel of the other, then the
// means by class of ratio: whole factors, others from 1.3, and below 1.3.
#include "companion/load_font.h"
#include "companion/report.h"
#include "font/redraw.h"
#include "font/scale.h"
#include "psf/line_drawing.h"
#include "psf/unicode_table.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace cellfit;

namespace cellfit {
const char* const commandName = "redraw-measure";
} // namespace cellfit

namespace {

constexpr std::size_t maxRows = 256;
constexpr int reach = 2;

FontBuffer smallBuffer;
FontBuffer largeBuffer;
unsigned char made[std::size_t{4} << 20U];
GlyphKind kinds[65536];

// A glyph as one 64-bit word a row, bit x for pixel x.
struct Rows {
    std::size_t height;
    std::uint64_t row[maxRows];
};

Rows rowsOf(const unsigned char* cell, std::size_t width, std::size_t lineBytes,
            std::size_t height) {
    Rows rows{height, {}};
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width && x < 64; ++x) {
            if (((cell[y * lineBytes + x / 8] >> (7 - x % 8)) & 1U) != 0) {
                rows.row[y] |= std::uint64_t{1} << x;
            }
        }
    }
    return rows;
}

std::uint64_t shifted(std::uint64_t row, long by) {
    return by >= 0 ? row << by : row >> -by;
}

std::uint64_t spread(std::uint64_t row) {
    return row | (row << 1) | (row >> 1);
}

struct Score {
    double differ;  // of the cell's pixels
    double far;     // of the lit pixels of both
    double farCell; // the same pixels, of the cell's
};

// `made` placed at (left, top) in the reference's cell, moved by up to `reach` each way.
Score compare(const Rows& madeRows, long left, long top, const Rows& reference, std::size_t width) {
    const std::uint64_t cell = width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
    std::size_t madeLit = 0;
    std::size_t referenceLit = 0;
    for (std::size_t y = 0; y < madeRows.height; ++y) {
        madeLit += static_cast<std::size_t>(std::popcount(madeRows.row[y]));
    }
    for (std::size_t y = 0; y < reference.height; ++y) {
        referenceLit += static_cast<std::size_t>(std::popcount(reference.row[y]));
    }
    std::size_t best = SIZE_MAX;
    long bestX = 0;
    long bestY = 0;
    Rows placed{reference.height, {}};
    for (long dy = -reach; dy <= reach; ++dy) {
        for (long dx = -reach; dx <= reach; ++dx) {
            std::size_t inside = 0;
            std::size_t overlap = 0;
            for (std::size_t y = 0; y < reference.height; ++y) {
                const long from = static_cast<long>(y) - top - dy;
                const std::uint64_t row = from >= 0 && from < static_cast<long>(madeRows.height)
                                              ? shifted(madeRows.row[from], left + dx) & cell
                                              : 0;
                inside += static_cast<std::size_t>(std::popcount(row));
                overlap += static_cast<std::size_t>(std::popcount(row & reference.row[y]));
            }
            const std::size_t differ = (madeLit - inside) + inside + referenceLit - 2 * overlap;
            if (differ < best) {
                best = differ;
                bestX = dx;
                bestY = dy;
            }
        }
    }
    std::size_t inside = 0;
    for (std::size_t y = 0; y < reference.height; ++y) {
        const long from = static_cast<long>(y) - top - bestY;
        placed.row[y] = from >= 0 && from < static_cast<long>(madeRows.height)
                            ? shifted(madeRows.row[from], left + bestX) & cell
                            : 0;
        inside += static_cast<std::size_t>(std::popcount(placed.row[y]));
    }
    std::size_t far = madeLit - inside;
    for (std::size_t y = 0; y < reference.height; ++y) {
        std::uint64_t nearReference = spread(reference.row[y]);
        std::uint64_t nearMade = spread(placed.row[y]);
        if (y > 0) {
            nearReference |= spread(reference.row[y - 1]);
            nearMade |= spread(placed.row[y - 1]);
        }
        if (y + 1 < reference.height) {
            nearReference |= spread(reference.row[y + 1]);
            nearMade |= spread(placed.row[y + 1]);
        }
        far += static_cast<std::size_t>(std::popcount(placed.row[y] & ~nearReference));
        far += static_cast<std::size_t>(std::popcount(reference.row[y] & ~nearMade));
    }
    const double lit = static_cast<double>(madeLit + referenceLit);
    return Score{static_cast<double>(best) / static_cast<double>(width * reference.height),
                 lit > 0 ? static_cast<double>(far) / lit : 0.0,
                 static_cast<double>(far) / static_cast<double>(width * reference.height)};
}

// The glyph pairs both fonts have a code point for, one for each code point.
struct Match {
    std::size_t small;
    std::size_t large;
};
Match matches[65536];

GlyphIndex smallIndex;
GlyphIndex largeIndex;

std::size_t matchCodes(const PsfFont& small, const PsfFont& large) {
    indexGlyphs(small, smallIndex);
    indexGlyphs(large, largeIndex);
    static bool seen[0x110000];
    std::memset(seen, 0, sizeof seen);
    std::size_t count = 0;
    const unsigned char* entry = small.rest;
    const unsigned char* end = small.rest + small.tableBytes;
    for (std::size_t glyph = 0; glyph < small.glyphs && entry < end; ++glyph) {
        const std::size_t bytes = entryLength(small, entry, end);
        EntryCodes codes = entryCodesOf(small, entry, bytes);
        std::uint32_t code = 0;
        while (nextEntryCode(codes, code)) {
            std::size_t other = 0;
            if (code < 0x110000 && !seen[code] && glyphOfCode(largeIndex, code, other) &&
                count < 65536) {
                seen[code] = true;
                matches[count++] = Match{glyph, other};
            }
        }
        entry += bytes;
    }
    return count;
}

// The ways of making the larger cell measured.
enum Way { Today, Thin, Scaled, Drawn, ways };
const char* const wayNames[ways] = {"today's best (--scale, -a, height)", "redrawn, thin",
                                    "redrawn, scaled", "redrawn, drawn"};

struct Totals {
    double differ[ways];
    double far[ways];
    double farCell[ways];
    std::size_t pairs;
};

const unsigned char* cellAt(const unsigned char* glyphs, std::size_t glyph, std::size_t height,
                            std::size_t lineBytes) {
    return glyphs + glyph * height * lineBytes;
}

// The mean score over the matched code points of the small font's glyphs as `glyphs`
// (width x height), placed at (left, top).
Score meanScore(const unsigned char* glyphs, std::size_t width, std::size_t height, long left,
                long top, const PsfFont& large, std::size_t count) {
    const std::size_t lineBytes = (width + 7) / 8;
    Score sum{0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const Rows mine =
            rowsOf(cellAt(glyphs, matches[i].small, height, lineBytes), width, lineBytes, height);
        const Rows theirs =
            rowsOf(cellAt(large.glyphTable, matches[i].large, large.height, large.lineBytes),
                   large.width, large.lineBytes, large.height);
        const Score score = compare(mine, left, top, theirs, large.width);
        sum.differ += score.differ;
        sum.far += score.far;
        sum.farCell += score.farCell;
    }
    const double n = static_cast<double>(count);
    return Score{sum.differ / n, sum.far / n, sum.farCell / n};
}

// --scale by the floor or the ceiling of each ratio, then the height cut or padded at the
// top, the centre or the bottom: the best of them.
Score todaysBest(const PsfFont& small, const PsfFont& large, std::size_t count) {
    Score best{2, 2, 2};
    for (std::size_t across = large.width / small.width;
         across <= (large.width + small.width - 1) / small.width; ++across) {
        for (std::size_t down = large.height / small.height;
             down <= (large.height + small.height - 1) / small.height; ++down) {
            const Scale scale{across < 1          ? 1
                              : across > maxScale ? maxScale
                                                  : across,
                              down < 1          ? 1
                              : down > maxScale ? maxScale
                                                : down};
            const GlyphCells shape = scaledShape(cellsOf(small), scale);
            scaleCells(cellsOf(small), scale, made);
            const long change = static_cast<long>(large.height) - static_cast<long>(shape.height);
            const long tops[3] = {0, change / 2 - (change < 0 && change % 2 != 0 ? 1 : 0), change};
            for (const long top : tops) {
                const Score score =
                    meanScore(made, shape.width, shape.height, 0, top, large, count);
                best = score.differ < best.differ ? score : best;
            }
        }
    }
    return best;
}

// The redrawn glyph of `code` beside the larger font's, for looking at.
void showGlyphs(const PsfFont& small, const PsfFont& large, std::uint32_t code) {
    std::size_t mine = 0;
    std::size_t theirs = 0;
    if (!glyphOfCode(smallIndex, code, mine) || !glyphOfCode(largeIndex, code, theirs)) {
        return;
    }
    const unsigned char* a = cellAt(made, mine, large.height, large.lineBytes);
    const unsigned char* b = cellAt(large.glyphTable, theirs, large.height, large.lineBytes);
    const unsigned char* c = cellAt(small.glyphTable, mine, small.height, small.lineBytes);
    for (std::size_t y = 0; y < large.height; ++y) {
        for (std::size_t x = 0; x < small.width; ++x) {
            std::putchar(y < small.height &&
                                 ((c[y * small.lineBytes + x / 8] >> (7 - x % 8)) & 1U) != 0
                             ? '#'
                             : '.');
        }
        std::printf("   ");
        for (std::size_t x = 0; x < large.width; ++x) {
            std::putchar(((a[y * large.lineBytes + x / 8] >> (7 - x % 8)) & 1U) != 0 ? '#' : '.');
        }
        std::printf("   ");
        for (std::size_t x = 0; x < large.width; ++x) {
            std::putchar(((b[y * large.lineBytes + x / 8] >> (7 - x % 8)) & 1U) != 0 ? '#' : '.');
        }
        std::printf("\n");
    }
}

Score redrawn(const PsfFont& small, const PsfFont& large, StrokeWeight weight, std::size_t count) {
    const GlyphCells cells = cellsOf(small);
    const RedrawAxis across{small.width, large.width,
                            static_cast<long>(large.width - small.width) / 2,
                            typicalStroke(cells, true)};
    const RedrawAxis down{small.height, large.height,
                          static_cast<long>(large.height - small.height) / 2,
                          typicalStroke(cells, false)};
    redrawKinds(small, drawingLayoutOf(small), kinds);
    redrawCells(cells, across, down, weight, kinds, made);
    if (const char* show = std::getenv("REDRAW_SHOW");
        show != nullptr && weight == StrokeWeight::Drawn) {
        showGlyphs(small, large, static_cast<std::uint32_t>(std::strtoul(show, nullptr, 0)));
    }
    return meanScore(made, large.width, large.height, 0, 0, large, count);
}

int classOf(const PsfFont& small, const PsfFont& large) {
    const bool whole = large.width % small.width == 0 && large.height % small.height == 0;
    if (whole) {
        return 0;
    }
    const bool far = large.width * 10 >= small.width * 13 || large.height * 10 >= small.height * 13;
    return far ? 1 : 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* const classNames[3] = {"whole factors", "from 1.3x", "below 1.3x"};
    Totals totals[3] = {};
    for (int arg = 1; arg + 1 < argc; arg += 2) {
        const LoadedFont small = loadPsfFont(argv[arg], 0, smallBuffer);
        const LoadedFont large = loadPsfFont(argv[arg + 1], 0, largeBuffer);
        const std::size_t count = matchCodes(small.psf, large.psf);
        if (count == 0) {
            continue;
        }
        const int kind = classOf(small.psf, large.psf);
        Score scores[ways];
        scores[Today] = todaysBest(small.psf, large.psf, count);
        scores[Thin] = redrawn(small.psf, large.psf, StrokeWeight::Thin, count);
        scores[Scaled] = redrawn(small.psf, large.psf, StrokeWeight::Scaled, count);
        scores[Drawn] = redrawn(small.psf, large.psf, StrokeWeight::Drawn, count);
        std::printf("%zux%zu -> %zux%zu %-12s %4zu codes", small.psf.width, small.psf.height,
                    large.psf.width, large.psf.height, classNames[kind], count);
        for (int way = 0; way < ways; ++way) {
            std::printf("  %5.1f%% %4.2f%%", 100 * scores[way].differ, 100 * scores[way].far);
            totals[kind].differ[way] += scores[way].differ;
            totals[kind].far[way] += scores[way].far;
            totals[kind].farCell[way] += scores[way].farCell;
        }
        std::printf("  %s %s\n", argv[arg], argv[arg + 1]);
        ++totals[kind].pairs;
    }
    std::printf("\nmeans over pairs: the cell's pixels that differ, and the lit pixels more than "
                "one pixel off\n");
    for (int kind = 0; kind < 3; ++kind) {
        const double pairs = static_cast<double>(totals[kind].pairs);
        std::printf("%-12s %3zu pairs:", classNames[kind], totals[kind].pairs);
        for (int way = 0; way < ways; ++way) {
            std::printf("\n    %-36s %5.2f%%  %5.2f%% (%4.2f%% of the cell)", wayNames[way],
                        pairs > 0 ? 100 * totals[kind].differ[way] / pairs : 0.0,
                        pairs > 0 ? 100 * totals[kind].far[way] / pairs : 0.0,
                        pairs > 0 ? 100 * totals[kind].farCell[way] / pairs : 0.0);
        }
        std::printf("\n");
    }
    return 0;
}
