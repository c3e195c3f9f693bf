#include "psf/line_drawing.h"

#include "font/extension.h"
#include "psf/unicode_table.h"

#include <cstdint>
#include <cstring>

namespace cellfit {
namespace {

// What a glyph's added lines become.
enum class Drawing : unsigned char {
    Blank,    // blank lines, as for a letter
    Edges,    // box drawing: each added line repeats the edge line on its side
    Shade,    // the shades: the lines' period carried on
    TwoParts, // a block of two parts split at so many eighths of the cell, drawn anew
};

struct Rule {
    Drawing drawing;
    unsigned char upperEighths = 0; // TwoParts: the upper part's share of the cell
    bool upperLit = false;          // TwoParts: whether each part is ink or blank
    bool lowerLit = false;
};

constexpr Rule blank{.drawing = Drawing::Blank};
constexpr Rule edges{.drawing = Drawing::Edges};
constexpr Rule shade{.drawing = Drawing::Shade};

// Two parts split at `upperEighths` of the cell: ink in the upper one and blank below, blank
// above and ink below, or ink in both (the quadrants of three, and the two diagonal ones).
constexpr Rule inkAbove(unsigned char upperEighths) {
    return Rule{.drawing = Drawing::TwoParts,
                .upperEighths = upperEighths,
                .upperLit = true,
                .lowerLit = false};
}

constexpr Rule inkBelow(unsigned char upperEighths) {
    return Rule{.drawing = Drawing::TwoParts,
                .upperEighths = upperEighths,
                .upperLit = false,
                .lowerLit = true};
}

constexpr Rule inkInBoth(unsigned char upperEighths) {
    return Rule{.drawing = Drawing::TwoParts,
                .upperEighths = upperEighths,
                .upperLit = true,
                .lowerLit = true};
}

bool sameRule(const Rule& a, const Rule& b) {
    return a.drawing == b.drawing && a.upperEighths == b.upperEighths && a.upperLit == b.upperLit &&
           a.lowerLit == b.lowerLit;
}

// The block elements, U+2580 to U+259F. The halves, the lower eighths, the upper eighth and
// the quadrants are two parts one above the other; the full block, the left and right
// eighths and halves are one line repeated, which their edges carry on.
constexpr Rule blockRules[32] = {
    inkAbove(4),  // ▀ upper half
    inkBelow(7),  // ▁ lower one eighth
    inkBelow(6),  // ▂
    inkBelow(5),  // ▃
    inkBelow(4),  // ▄ lower half
    inkBelow(3),  // ▅
    inkBelow(2),  // ▆
    inkBelow(1),  // ▇ lower seven eighths
    edges,        // █
    edges,        // ▉
    edges,        // ▊
    edges,        // ▋
    edges,        // ▌
    edges,        // ▍
    edges,        // ▎
    edges,        // ▏
    edges,        // ▐
    shade,        // ░
    shade,        // ▒
    shade,        // ▓
    inkAbove(1),  // ▔ upper one eighth
    edges,        // ▕
    inkBelow(4),  // ▖ quadrant lower left
    inkBelow(4),  // ▗ lower right
    inkAbove(4),  // ▘ upper left
    inkInBoth(4), // ▙
    inkInBoth(4), // ▚
    inkInBoth(4), // ▛
    inkInBoth(4), // ▜
    inkAbove(4),  // ▝ upper right
    inkInBoth(4), // ▞
    inkInBoth(4), // ▟
};

constexpr std::uint32_t boxDrawingFirst = 0x2500;
constexpr std::uint32_t diagonalsFirst = 0x2571; // ╱ ╲ ╳, which fonts give / \ and X too
constexpr std::uint32_t diagonalsLast = 0x2573;
constexpr std::uint32_t blocksFirst = 0x2580;
constexpr std::uint32_t blocksLast = 0x259F;

Rule ruleOfCode(std::uint32_t code) {
    if (code >= blocksFirst && code <= blocksLast) {
        return blockRules[code - blocksFirst];
    }
    if (code >= boxDrawingFirst && code < blocksFirst &&
        (code < diagonalsFirst || code > diagonalsLast)) {
        return edges;
    }
    return blank;
}

// A glyph is line drawing only when every code point its entry gives it is: one that also
// stands for a letter, a diagonal or a sequence is padded blank. Code points that ask for
// other drawings give the plainest, the edges repeated.
Rule ruleOfEntry(const PsfFont& font, const unsigned char* entry, std::size_t bytes) {
    EntryCodes codes = entryCodesOf(font, entry, bytes);
    std::uint32_t code = 0;
    if (!nextEntryCode(codes, code)) {
        return blank;
    }
    Rule rule = ruleOfCode(code);
    while (rule.drawing != Drawing::Blank && nextEntryCode(codes, code)) {
        const Rule next = ruleOfCode(code);
        rule = next.drawing == Drawing::Blank ? blank : sameRule(rule, next) ? rule : edges;
    }
    if (rule.drawing != Drawing::Blank && entryHasSequence(font, entry, bytes)) {
        return blank;
    }
    return rule;
}

// The PC code page's line drawing, 0xB0 to 0xDF: each place's code point and the edges of
// the cell its character reaches: the top and the bottom line by its strokes up and down,
// the first and the last column by its arms to the left and the right, the blocks by their
// ink.
constexpr unsigned char up = 1;
constexpr unsigned char down = 2;
constexpr unsigned char left = 4;
constexpr unsigned char right = 8;
constexpr unsigned char solid = 16; // one line through the whole cell: █ ▌ ▐
constexpr unsigned char across = left | right;
constexpr unsigned char upDown = up | down;
struct CodePagePlace {
    std::uint16_t code;
    unsigned char reaches;
};
constexpr std::size_t codePageFirst = 0xB0;
constexpr std::size_t codePageLast = 0xDF;
constexpr CodePagePlace codePage[codePageLast - codePageFirst + 1] = {
    {0x2591, 0},               // ░
    {0x2592, 0},               // ▒
    {0x2593, 0},               // ▓
    {0x2502, upDown},          // │
    {0x2524, upDown | left},   // ┤
    {0x2561, upDown | left},   // ╡
    {0x2562, upDown | left},   // ╢
    {0x2556, down | left},     // ╖
    {0x2555, down | left},     // ╕
    {0x2563, upDown | left},   // ╣
    {0x2551, upDown},          // ║
    {0x2557, down | left},     // ╗
    {0x255D, up | left},       // ╝
    {0x255C, up | left},       // ╜
    {0x255B, up | left},       // ╛
    {0x2510, down | left},     // ┐
    {0x2514, up | right},      // └
    {0x2534, up | across},     // ┴
    {0x252C, down | across},   // ┬
    {0x251C, upDown | right},  // ├
    {0x2500, across},          // ─
    {0x253C, upDown | across}, // ┼
    {0x255E, upDown | right},  // ╞
    {0x255F, upDown | right},  // ╟
    {0x255A, up | right},      // ╚
    {0x2554, down | right},    // ╔
    {0x2569, up | across},     // ╩
    {0x2566, down | across},   // ╦
    {0x2560, upDown | right},  // ╠
    {0x2550, across},          // ═
    {0x256C, upDown | across}, // ╬
    {0x2567, up | across},     // ╧
    {0x2568, up | across},     // ╨
    {0x2564, down | across},   // ╤
    {0x2565, down | across},   // ╥
    {0x2559, up | right},      // ╙
    {0x2558, up | right},      // ╘
    {0x2552, down | right},    // ╒
    {0x2553, down | right},    // ╓
    {0x256B, upDown | across}, // ╫
    {0x256A, upDown | across}, // ╪
    {0x2518, up | left},       // ┘
    {0x250C, down | right},    // ┌
    {0x2588, solid | across},  // █
    {0x2584, 0},               // ▄
    {0x258C, solid | left},    // ▌
    {0x2590, solid | right},   // ▐
    {0x2580, 0},               // ▀
};

const unsigned char* glyphAt(const PsfFont& font, std::size_t glyph) {
    return font.glyphTable + glyph * font.height * font.lineBytes;
}

const unsigned char* lineOf(const PsfFont& font, const unsigned char* glyph, std::size_t line) {
    return glyph + line * font.lineBytes;
}

bool lineLit(const PsfFont& font, const unsigned char* glyph, std::size_t line) {
    return !lineIsBlank(lineOf(font, glyph, line), font.lineBytes, font.width);
}

bool pixelLit(const unsigned char* line, std::size_t column) {
    return (line[column / 8] & (0x80U >> (column % 8))) != 0;
}

bool columnLit(const PsfFont& font, const unsigned char* glyph, std::size_t column) {
    for (std::size_t line = 0; line < font.height; ++line) {
        if (pixelLit(lineOf(font, glyph, line), column)) {
            return true;
        }
    }
    return false;
}

// A shade as fonts draw one: a pattern that repeats at least twice down the cell, or down
// all its lines but one at an end, which some fonts add to fill a cell of an odd height.
LinePattern shadePattern(const PsfFont& font, const unsigned char* glyph) {
    const std::size_t lineBytes = font.lineBytes;
    const std::size_t height = font.height;
    if (const std::size_t period = repeatingPeriod(glyph, lineBytes, height); period != 0) {
        return LinePattern{period, 0, height};
    }
    if (height < 2) {
        return LinePattern{0, 0, 0};
    }
    if (const std::size_t period = repeatingPeriod(glyph, lineBytes, height - 1); period != 0) {
        return LinePattern{period, 0, height - 1};
    }
    return LinePattern{repeatingPeriod(glyph + lineBytes, lineBytes, height - 1), 1, height - 1};
}

// A block of two parts as the rule has it: each part ink or blank as it says, and the
// split within an eighth of the cell of where the rule puts it.
std::size_t twoPartsSplit(const PsfFont& font, const Rule& rule, const unsigned char* glyph) {
    const std::size_t split = twoPartSplit(glyph, font.lineBytes, font.height);
    if (split == 0 || lineLit(font, glyph, 0) != rule.upperLit ||
        lineLit(font, glyph, split) != rule.lowerLit) {
        return 0;
    }
    const std::size_t at = 8 * split;
    const std::size_t nominal = rule.upperEighths * font.height;
    const std::size_t off = at > nominal ? at - nominal : nominal - at;
    return off <= font.height ? split : 0;
}

// One line through every line of the cell, not the whole width: │ as the PC code page
// draws it.
bool verticalThroughCell(const PsfFont& font, const unsigned char* glyph) {
    return lineLit(font, glyph, 0) && !lineIsFull(glyph, font.lineBytes, font.width) &&
           oneLineThrough(glyph, font.lineBytes, font.height);
}

// Whether a glyph at a code page place is drawn as the character there, and so no letter
// that a code page of another language puts in its place: lit at each of the four edges of
// the cell that the character reaches and blank at each it does not, the solid blocks one
// line through the cell.
bool drawnAsPlace(const PsfFont& font, const CodePagePlace& place, const unsigned char* glyph) {
    const bool leftLit = columnLit(font, glyph, 0);
    const bool rightLit = columnLit(font, glyph, font.width - 1);
    if (leftLit != ((place.reaches & left) != 0) || rightLit != ((place.reaches & right) != 0)) {
        return false;
    }
    if ((place.reaches & solid) != 0) {
        return oneLineThrough(glyph, font.lineBytes, font.height);
    }
    return lineLit(font, glyph, 0) == ((place.reaches & up) != 0) &&
           lineLit(font, glyph, font.height - 1) == ((place.reaches & down) != 0);
}

// Whether the growth keeps a shade a shade: no run of equal lines longer than its own
// longest by more than one, but where the shade is one line through the cell.
bool keepsShade(const GrowingGlyph& growing) {
    const std::size_t own =
        longestLitRun(growing.old, growing.lineBytes, growing.width, growing.oldHeight);
    if (own == growing.oldHeight) {
        return true;
    }
    return longestLitRun(growing.cell, growing.lineBytes, growing.width, growing.newHeight) <=
           own + 1;
}

// Draws one glyph's added lines by its rule, where the glyph is drawn as the rule expects;
// where not, `otherwise` decides. True when that changed the glyph.
bool drawGlyph(const PsfFont& font, const Rule& rule, Drawing otherwise,
               const GrowingGlyph& growing) {
    const unsigned char* glyph = growing.old;
    Drawing drawing = rule.drawing;
    LinePattern pattern{0, 0, 0};
    std::size_t split = 0;
    if (drawing == Drawing::Shade && (pattern = shadePattern(font, glyph)).period == 0) {
        drawing = otherwise;
    }
    if (drawing == Drawing::TwoParts && (split = twoPartsSplit(font, rule, glyph)) == 0) {
        drawing = otherwise;
    }
    bool changed = false;
    switch (drawing) {
    case Drawing::Blank:
        return false;
    case Drawing::Edges:
        changed = repeatEdges(growing);
        break;
    case Drawing::Shade:
        changed = continuePattern(growing, pattern);
        break;
    case Drawing::TwoParts:
        return redrawTwoParts(growing, split, eighthsSplit(rule.upperEighths, growing.newHeight));
    }
    if (rule.drawing == Drawing::Shade && changed && !keepsShade(growing)) {
        blankAdded(growing);
        return false;
    }
    return changed;
}

// The glyphs' rules, one after another: the Unicode table read entry by entry, or the
// places of the PC code page.
struct RuleWalk {
    const PsfFont& font;
    DrawingLayout layout;
    const unsigned char* entry;
    const unsigned char* tableEnd;
};

RuleWalk walkRules(const PsfFont& font, DrawingLayout layout) {
    return RuleWalk{font, layout, font.rest, font.rest + font.tableBytes};
}

// The rule of glyph `glyph`, the walk's next, and what a glyph not drawn as it expects
// becomes: by the table, it is what it says it is, so its edges are repeated; at a code
// page place, it may be a letter in that place, so it is padded blank.
Rule nextRule(RuleWalk& walk, std::size_t glyph, Drawing& otherwise) {
    const PsfFont& font = walk.font;
    if (walk.layout == DrawingLayout::Table) {
        const std::size_t bytes = entryLength(font, walk.entry, walk.tableEnd);
        const Rule rule = ruleOfEntry(font, walk.entry, bytes);
        walk.entry += bytes;
        otherwise = Drawing::Edges;
        return rule;
    }
    otherwise = Drawing::Blank;
    if (walk.layout == DrawingLayout::None || glyph < codePageFirst || glyph > codePageLast) {
        return blank;
    }
    const CodePagePlace& place = codePage[glyph - codePageFirst];
    const Rule rule = ruleOfCode(place.code);
    if (rule.drawing == Drawing::Edges && !drawnAsPlace(font, place, glyphAt(font, glyph))) {
        return blank;
    }
    return rule;
}

bool horizontalAcross(const PsfFont& font, const unsigned char* glyph) {
    bool full = false;
    bool blankLine = false;
    for (std::size_t line = 0; line < font.height; ++line) {
        const unsigned char* at = lineOf(font, glyph, line);
        const bool isFull = lineIsFull(at, font.lineBytes, font.width);
        const bool isBlank = lineIsBlank(at, font.lineBytes, font.width);
        if (!isFull && !isBlank) {
            return false;
        }
        full = full || isFull;
        blankLine = blankLine || isBlank;
    }
    return full && blankLine;
}

// Every line of `cross` is that of `vertical` and `horizontal` laid over each other.
bool crossOf(const PsfFont& font, const unsigned char* cross, const unsigned char* vertical,
             const unsigned char* horizontal) {
    const std::size_t bytes = font.height * font.lineBytes;
    for (std::size_t i = 0; i < bytes; ++i) {
        if (cross[i] != (vertical[i] | horizontal[i])) {
            return false;
        }
    }
    return true;
}

// Where the glyphs grow: in their places in a new glyph table, as the height change left
// it, or each in turn in one scratch cell, padded there first.
struct NewCells {
    unsigned char* bytes;
    bool scratch;
};

// Draws the added lines of every line-drawing glyph; gives how many that changed.
std::size_t drawEach(const PsfFont& font, DrawingLayout layout, std::size_t newHeight,
                     std::size_t topLines, NewCells cells) {
    if (layout == DrawingLayout::None) {
        return 0;
    }
    const std::size_t oldCell = font.height * font.lineBytes;
    const std::size_t newCell = newHeight * font.lineBytes;
    RuleWalk walk = walkRules(font, layout);
    std::size_t changed = 0;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        Drawing otherwise = Drawing::Blank;
        const Rule rule = nextRule(walk, glyph, otherwise);
        if (rule.drawing == Drawing::Blank) {
            continue;
        }
        unsigned char* cell = cells.bytes + (cells.scratch ? 0 : glyph * newCell);
        if (cells.scratch) {
            std::memset(cell, 0, newCell);
            std::memcpy(cell + topLines * font.lineBytes, glyphAt(font, glyph), oldCell);
        }
        const GrowingGlyph growing{glyphAt(font, glyph), cell,      font.width, font.lineBytes,
                                   font.height,          newHeight, topLines};
        changed += drawGlyph(font, rule, otherwise, growing) ? 1 : 0;
    }
    return changed;
}

// The code point a glyph's rule was read from: its entry's first, or its code page place's.
std::uint32_t codeOfGlyph(const RuleWalk& walk, const unsigned char* entry, std::size_t glyph) {
    if (walk.layout == DrawingLayout::Table) {
        EntryCodes codes =
            entryCodesOf(walk.font, entry, static_cast<std::size_t>(walk.entry - entry));
        std::uint32_t code = 0;
        return nextEntryCode(codes, code) ? code : 0;
    }
    return glyph >= codePageFirst && glyph <= codePageLast ? codePage[glyph - codePageFirst].code
                                                           : 0;
}

// How a glyph is redrawn: as its rule draws it where the glyph is drawn as the rule expects,
// the blocks whole, else as `otherwise` says.
GlyphKind kindOfGlyph(const PsfFont& font, const Rule& rule, Drawing otherwise, std::uint32_t code,
                      const unsigned char* glyph) {
    Drawing drawing = rule.drawing;
    if (drawing == Drawing::Shade && shadePattern(font, glyph).period == 0) {
        drawing = otherwise;
    }
    if (drawing == Drawing::TwoParts && twoPartsSplit(font, rule, glyph) == 0) {
        drawing = otherwise;
    }
    switch (drawing) {
    case Drawing::Blank:
        return GlyphKind::Letter;
    case Drawing::Shade:
        return GlyphKind::Shade;
    case Drawing::TwoParts:
        return GlyphKind::Block;
    case Drawing::Edges:
        break;
    }
    return code >= blocksFirst && code <= blocksLast ? GlyphKind::Block : GlyphKind::Lines;
}

} // namespace

DrawingLayout drawingLayoutOf(const PsfFont& font) {
    if (font.hasTable) {
        return DrawingLayout::Table;
    }
    if (font.glyphs <= codePageLast || font.height == 0) {
        return DrawingLayout::None;
    }
    const unsigned char* vertical = glyphAt(font, 0xB3);   // │
    const unsigned char* horizontal = glyphAt(font, 0xC4); // ─
    const unsigned char* cross = glyphAt(font, 0xC5);      // ┼
    return verticalThroughCell(font, vertical) && horizontalAcross(font, horizontal) &&
                   crossOf(font, cross, vertical, horizontal)
               ? DrawingLayout::CodePage
               : DrawingLayout::None;
}

std::size_t extendLineDrawing(const PsfFont& font, DrawingLayout layout, std::size_t newHeight,
                              std::size_t topLines, unsigned char* glyphs) {
    if (newHeight <= font.height) {
        return 0;
    }
    return drawEach(font, layout, newHeight, topLines, NewCells{glyphs, false});
}

std::size_t countLineDrawing(const PsfFont& font, DrawingLayout layout, unsigned char* scratch,
                             std::size_t room) {
    if ((font.height + 2) * font.lineBytes > room) {
        return 0;
    }
    return drawEach(font, layout, font.height + 2, 1, NewCells{scratch, true});
}

void redrawKinds(const PsfFont& font, DrawingLayout layout, GlyphKind* kinds) {
    RuleWalk walk = walkRules(font, layout);
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        if (layout == DrawingLayout::None) {
            kinds[glyph] = GlyphKind::Letter;
            continue;
        }
        const unsigned char* entry = walk.entry;
        Drawing otherwise = Drawing::Blank;
        const Rule rule = nextRule(walk, glyph, otherwise);
        kinds[glyph] = kindOfGlyph(font, rule, otherwise, codeOfGlyph(walk, entry, glyph),
                                   glyphAt(font, glyph));
    }
}

void splitRedrawnBlocks(const PsfFont& font, DrawingLayout layout, std::size_t newWidth,
                        std::size_t newHeight, unsigned char* glyphs) {
    if (layout == DrawingLayout::None || newHeight == 0) {
        return;
    }
    const std::size_t lineBytes = (newWidth + 7) / 8;
    RuleWalk walk = walkRules(font, layout);
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        Drawing otherwise = Drawing::Blank;
        const Rule rule = nextRule(walk, glyph, otherwise);
        if (rule.drawing != Drawing::TwoParts ||
            twoPartsSplit(font, rule, glyphAt(font, glyph)) == 0) {
            continue;
        }
        // the first line holds the upper part as redrawn, the last the lower
        unsigned char* cell = glyphs + glyph * newHeight * lineBytes;
        const std::size_t split = eighthsSplit(rule.upperEighths, newHeight);
        for (std::size_t line = 1; line + 1 < newHeight; ++line) {
            const std::size_t from = line < split ? 0 : newHeight - 1;
            std::memcpy(cell + line * lineBytes, cell + from * lineBytes, lineBytes);
        }
    }
}

} // namespace cellfit
