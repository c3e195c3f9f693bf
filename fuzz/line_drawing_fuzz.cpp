// What must hold for any PSF font that grows: only glyphs that are plainly line drawing
// differ from the glyph padded blank (by the Unicode table, those whose every character is
// box drawing or a block, with no sequence; without one, the PC code page's places 0xB0 to
// 0xDF, and only in a font laid out so); a box-drawing glyph keeps its own lines and each
// added line is blank or a copy of the edge line beside it; and the count is of the glyphs
// that differ. The table is walked here on its own, as the format describes it.
//
// Of a font of any height, -i's count of what a growth of a line at each end would change is
// found in time linear in its lines (the run's time limit holds it to that), and is at most
// its glyph count.
//
// Input: the font's bytes; the growth and the lines added at the top come from its size.
#include "fuzz/check.h"
#include "fuzz/psf_table_oracle.h"
#include "psf/line_drawing.h"
#include "psf/psf_font.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace cellfit;

using harness::check;

namespace {

// Unknown: a PSF2 entry that is not well-formed UTF-8, of which the format says nothing.
enum Kind : unsigned char { Other = 0, Box = 1, Block = 2, Unknown = 3 };

Kind kindOf(std::uint32_t code) {
    if (code >= 0x2500 && code <= 0x257F && !(code >= 0x2571 && code <= 0x2573)) {
        return Box;
    }
    return code >= 0x2580 && code <= 0x259F ? Block : Other;
}

// Each glyph's kind by the table: Box or Block where all its characters are of that kind
// (Block for a mix), Other where any is another or it has a sequence or no character.
std::vector<Kind> kindsByTable(const PsfFont& font) {
    std::vector<Kind> kinds;
    for (const oracle::Entry& entry : oracle::tableEntries(font)) {
        bool drawing = !entry.codes.empty() && !entry.sequence;
        bool block = false;
        for (const std::uint32_t code : entry.codes) {
            drawing = drawing && kindOf(code) != Other;
            block = block || kindOf(code) == Block;
        }
        kinds.push_back(entry.malformed ? Unknown : !drawing ? Other : block ? Block : Box);
    }
    return kinds;
}

std::vector<Kind> kindsOf(const PsfFont& font, DrawingLayout layout) {
    if (layout == DrawingLayout::Table) {
        return kindsByTable(font);
    }
    std::vector<Kind> kinds(font.glyphs, Other);
    for (std::size_t glyph = 0xB0;
         layout == DrawingLayout::CodePage && glyph <= 0xDF && glyph < font.glyphs; ++glyph) {
        kinds[glyph] = glyph >= 0xB3 && glyph <= 0xDA ? Box : Block;
    }
    return kinds;
}

// A cell of any font a fuzzer's input holds, grown by a line at each end.
unsigned char scratch[(std::size_t{1} << 16U) + 8];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PsfFont font{};
    if (readPsf(data, size, font) != PsfProblem::None) {
        return 0;
    }
    check(countLineDrawing(font, drawingLayoutOf(font), scratch, sizeof scratch) <= font.glyphs);
    if (font.height >= 32 || font.glyphs > 1024 || font.lineBytes > 4) {
        return 0;
    }
    const std::size_t newHeight = font.height + 1 + size % (32 - font.height);
    const std::size_t top = (size / 7) % (newHeight - font.height + 1);
    const std::size_t bytes = psfBytes(font, newHeight);
    std::vector<unsigned char> padded(bytes);
    std::vector<unsigned char> grown(bytes);
    writePsf(font, newHeight, top, padded.data());
    writePsf(font, newHeight, top, grown.data());
    const DrawingLayout layout = drawingLayoutOf(font);
    check(layout != DrawingLayout::Table || font.hasTable);
    const std::size_t count =
        extendLineDrawing(font, layout, newHeight, top, grown.data() + font.headerBytes);
    const std::vector<Kind> kinds = kindsOf(font, layout);
    const std::size_t lineBytes = font.lineBytes;
    const std::size_t cell = newHeight * lineBytes;
    std::size_t differing = 0;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        const unsigned char* before = padded.data() + font.headerBytes + glyph * cell;
        const unsigned char* after = grown.data() + font.headerBytes + glyph * cell;
        if (std::memcmp(before, after, cell) == 0) {
            continue;
        }
        ++differing;
        check(kinds[glyph] != Other);
        if (kinds[glyph] != Box) { // a block is drawn anew; Unknown is not judged
            continue;
        }
        // its own lines as they were; each added line blank or the edge line beside it
        const std::size_t first = top;
        const std::size_t last = top + font.height - 1;
        check(std::memcmp(before + first * lineBytes, after + first * lineBytes,
                          font.height * lineBytes) == 0);
        for (std::size_t line = 0; line < newHeight; ++line) {
            if (line >= first && line <= last) {
                continue;
            }
            const unsigned char* added = after + line * lineBytes;
            const unsigned char* edge = after + (line < first ? first : last) * lineBytes;
            bool blank = true;
            for (std::size_t i = 0; i < lineBytes; ++i) {
                blank = blank && added[i] == 0;
            }
            check(blank || std::memcmp(added, edge, lineBytes) == 0);
        }
    }
    check(count == differing);
    // the header, and the table and all after it, are not touched
    check(std::memcmp(padded.data(), grown.data(), font.headerBytes) == 0);
    const std::size_t glyphEnd = font.headerBytes + font.glyphs * cell;
    check(std::memcmp(padded.data() + glyphEnd, grown.data() + glyphEnd, bytes - glyphEnd) == 0);
    return 0;
}
