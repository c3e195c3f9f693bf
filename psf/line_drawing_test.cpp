#include "psf/line_drawing.h"

#include "psf/psf_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cellfit {
namespace {

using Bytes = std::vector<unsigned char>;

void putLittle32(Bytes& bytes, std::size_t value) {
    for (unsigned shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// A PSF2 font of glyphs 8 wide, one byte a line, `height` lines, and a Unicode table of one
// UTF-8 entry a glyph where `entries` gives them (none: no table).
Bytes psf2Font(std::size_t height, const std::vector<Bytes>& glyphs,
               const std::vector<std::string>& entries) {
    Bytes bytes = {0x72, 0xb5, 0x4a, 0x86};
    putLittle32(bytes, 0);
    putLittle32(bytes, 32);
    putLittle32(bytes, entries.empty() ? 0 : 1);
    putLittle32(bytes, glyphs.size());
    putLittle32(bytes, height);
    putLittle32(bytes, height);
    putLittle32(bytes, 8);
    for (const Bytes& glyph : glyphs) {
        EXPECT_EQ(glyph.size(), height);
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    }
    for (const std::string& entry : entries) {
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        bytes.push_back(0xFF);
    }
    return bytes;
}

PsfFont fontOf(const Bytes& bytes) {
    PsfFont font{};
    EXPECT_EQ(readPsf(bytes.data(), bytes.size(), font), PsfProblem::None);
    return font;
}

// The glyphs of `font` grown or cut to `newHeight` lines with `top` lines at the top, as
// cellfit-psf writes them, then extended; `changed` is what extendLineDrawing gave.
std::vector<Bytes> grown(const PsfFont& font, std::size_t newHeight, std::size_t top,
                         std::size_t& changed) {
    Bytes out(psfBytes(font, newHeight));
    writePsf(font, newHeight, top, out.data());
    unsigned char* glyphs = out.data() + font.headerBytes;
    changed = extendLineDrawing(font, drawingLayoutOf(font), newHeight, top, glyphs);
    std::vector<Bytes> each;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        each.emplace_back(glyphs + glyph * newHeight, glyphs + (glyph + 1) * newHeight);
    }
    return each;
}

const Bytes verticalLine(8, 0x10);                                        // │ U+2502
const Bytes letter = {0x00, 0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x00};    // A
const Bytes upperHalf = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}; // ▀ U+2580
const Bytes horizontalLine = {0, 0, 0, 0xFF, 0, 0, 0, 0};                 // ─ U+2500

const std::vector<std::string> table = {"\xE2\x94\x82", "A", "\xE2\x96\x80", "\xE2\x94\x80",
                                        // the vertical line's bitmap, standing for | too
                                        "\xE2\x94\x82|"};

TEST(DrawingLayoutOf, TellsATableFromThePcCodePageFromNeither) {
    EXPECT_EQ(drawingLayoutOf(fontOf(psf2Font(8, {verticalLine}, {"\xE2\x94\x82"}))),
              DrawingLayout::Table);
    // no table: the PC code page's │ at 0xB3, ─ at 0xC4 and ┼ at 0xC5 tell it
    std::vector<Bytes> codePage(256, Bytes(8, 0));
    codePage[0xB3] = verticalLine;
    codePage[0xC4] = Bytes(8, 0);
    codePage[0xC4][3] = 0xFF;
    codePage[0xC5] = verticalLine;
    codePage[0xC5][3] = 0xFF;
    EXPECT_EQ(drawingLayoutOf(fontOf(psf2Font(8, codePage, {}))), DrawingLayout::CodePage);
    // without the cross, or with a line that stops short, it is no code page's
    std::vector<Bytes> noCross = codePage;
    noCross[0xC5] = Bytes(8, 0);
    EXPECT_EQ(drawingLayoutOf(fontOf(psf2Font(8, noCross, {}))), DrawingLayout::None);
    std::vector<Bytes> shortLine = codePage;
    shortLine[0xB3][0] = 0;
    EXPECT_EQ(drawingLayoutOf(fontOf(psf2Font(8, shortLine, {}))), DrawingLayout::None);
    EXPECT_EQ(drawingLayoutOf(fontOf(psf2Font(8, std::vector<Bytes>(256, Bytes(8, 0)), {}))),
              DrawingLayout::None);
}

TEST(ExtendLineDrawing, DrawsTheAddedLinesOfLineDrawingAloneAndCountsTheGlyphsChanged) {
    const Bytes bytes =
        psf2Font(8, {verticalLine, letter, upperHalf, horizontalLine, verticalLine}, table);
    const PsfFont font = fontOf(bytes);
    std::size_t changed = 0;
    const std::vector<Bytes> glyphs = grown(font, 12, 2, changed);
    // │ runs through the taller cell
    EXPECT_EQ(glyphs[0], Bytes(12, 0x10));
    // a letter is padded blank
    Bytes padded(12, 0);
    std::copy(letter.begin(), letter.end(), padded.begin() + 2);
    EXPECT_EQ(glyphs[1], padded);
    // ▀ keeps its half of the cell: 6 lines of 12
    Bytes half(12, 0);
    std::fill(half.begin(), half.begin() + 6, 0xFF);
    EXPECT_EQ(glyphs[2], half);
    // ─ repeats its blank edges: the same as padded blank
    Bytes line(12, 0);
    line[3 + 2] = 0xFF;
    EXPECT_EQ(glyphs[3], line);
    // a glyph that stands for | too is no line drawing: padded blank
    Bytes paddedLine(12, 0);
    std::fill(paddedLine.begin() + 2, paddedLine.begin() + 10, 0x10);
    EXPECT_EQ(glyphs[4], paddedLine);
    EXPECT_EQ(changed, 2U);
}

TEST(ExtendLineDrawing, LeavesAFontThatDoesNotGrowAsCut) {
    const Bytes bytes =
        psf2Font(8, {verticalLine, letter, upperHalf, horizontalLine, verticalLine}, table);
    const PsfFont font = fontOf(bytes);
    for (const std::size_t height : {std::size_t{6}, std::size_t{8}}) {
        Bytes out(psfBytes(font, height));
        writePsf(font, height, 1, out.data());
        const Bytes before = out;
        EXPECT_EQ(extendLineDrawing(font, drawingLayoutOf(font), height, 1,
                                    out.data() + font.headerBytes),
                  0U);
        EXPECT_EQ(out, before) << height;
    }
}

TEST(CountLineDrawing, CountsTheGlyphsAGrowthOfALineAtEachEndChanges) {
    const Bytes bytes =
        psf2Font(8, {verticalLine, letter, upperHalf, horizontalLine, verticalLine}, table);
    const PsfFont font = fontOf(bytes);
    Bytes scratch(64);
    EXPECT_EQ(countLineDrawing(font, drawingLayoutOf(font), scratch.data(), scratch.size()), 2U);
    // a font without line drawing has none to count
    const Bytes letterBytes = psf2Font(8, {letter, letter}, {"A", "B"});
    const PsfFont letters = fontOf(letterBytes);
    EXPECT_EQ(countLineDrawing(letters, drawingLayoutOf(letters), scratch.data(), scratch.size()),
              0U);
}

} // namespace
} // namespace cellfit
