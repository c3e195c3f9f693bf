// What must hold for any font drawn as text, alone or over itself cut or grown, in a grid
// or as a sample, with colour or without: each line fits the bytes textLineBytes gives and
// ends with its one line end; it is well-formed UTF-8 of spaces, hex digits and the half
// blocks and shades alone, apart from the ANSI colour codes; and where more than one cell
// is drawn to a row, a row is no wider than the columns it was fitted to.
//
// Input: a byte of columns, a byte of flags (bit 0: a grid; bit 1: colour; bit 2: a
// comparison; bits 3 to 7: the other font's height), then the font's bytes (a PSF font, or
// else a headerless one of 256 glyphs).
#include "fuzz/check.h"
#include "fuzz/psf_table_oracle.h"
#include "psf/psf_font.h"
#include "sheet/sheet.h"
#include "sheet/text_sheet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace cellfit;

using harness::check;

namespace {

// The characters a line may hold: the drawing's, and those of the numbers.
bool drawn(std::uint32_t code) {
    return code == ' ' || (code >= '0' && code <= '9') || (code >= 'a' && code <= 'f') ||
           (code >= 'A' && code <= 'F') || code == 0x2580 || code == 0x2584 || code == 0x2588 ||
           code == 0x2591 || code == 0x2593;
}

// The characters of `line`, its colour codes aside: how many; false for any other byte.
bool countCharacters(const char* line, std::size_t length, std::size_t& characters) {
    const auto* at = reinterpret_cast<const unsigned char*>(line); // NOLINT: the bytes
    const unsigned char* end = at + length;
    characters = 0;
    while (at < end) {
        if (*at == 0x1B) { // ESC [ digits m
            ++at;
            if (at == end || *at != '[') {
                return false;
            }
            ++at;
            while (at < end && *at >= '0' && *at <= '9') {
                ++at;
            }
            if (at == end || *at != 'm') {
                return false;
            }
            ++at;
            continue;
        }
        std::uint32_t code = 0;
        if (!oracle::utf8Character(at, end, code) || !drawn(code)) {
            return false;
        }
        ++characters;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t columns = 1 + data[0];
    const bool grid = (data[1] & 1U) != 0;
    const bool colour = (data[1] & 2U) != 0;
    const bool compare = (data[1] & 4U) != 0;
    const std::size_t otherHeight = 1 + (data[1] >> 3U);
    const std::uint8_t* bytes = data + 2;
    const std::size_t fontSize = size - 2;
    PsfFont psf{};
    GlyphCells font{};
    if (readPsf(bytes, fontSize, psf) == PsfProblem::None) {
        font = cellsOf(psf);
    } else {
        font = GlyphCells{bytes, 256, 8, 1, fontSize / 256};
    }
    if (font.height == 0 || !drawable(font) || font.glyphs > 1024) {
        return 0;
    }
    // the other font: this one cut or grown to otherHeight, the change at the top
    std::vector<unsigned char> other(font.glyphs * otherHeight * font.lineBytes);
    const std::size_t change =
        otherHeight > font.height ? otherHeight - font.height : font.height - otherHeight;
    const std::size_t top = change / 2;
    changeCellHeight(font, otherHeight, top, other.data());
    const GlyphCells otherFont{other.data(), font.glyphs, font.width, font.lineBytes, otherHeight};
    const GlyphCells& first = font; // the old font of the comparison
    const Sheet sheet = compare ? comparisonSheet(first, otherFont, top) : plainSheet(font);

    // every line for the input's own columns; the first few for every width up to 256, so
    // that a row one character too wide is found wherever it is
    for (std::size_t width = 1; width <= 256; ++width) {
        const Arrangement arrangement = grid ? Arrangement::Grid : Arrangement::Sample;
        const std::size_t perRow = cellsPerRow(width, font.width, font.glyphs, arrangement);
        check(perRow >= 1);
        const TextLayout layout{.sheet = &sheet,
                                .glyphs = nullptr,
                                .cells = font.glyphs,
                                .perRow = perRow,
                                .arrangement = arrangement,
                                .colour = colour};
        const std::size_t room = textLineBytes(layout);
        const std::size_t lines = width == columns ? textLines(layout) : 3;
        for (std::size_t line = 0; line < lines && line < textLines(layout); ++line) {
            const std::unique_ptr<char[]> out(new char[room]);
            const std::size_t length = drawTextLine(layout, line, out.get());
            check(length >= 1 && length <= room);
            check(out[length - 1] == '\n' && std::memchr(out.get(), '\n', length - 1) == nullptr);
            std::size_t characters = 0;
            check(countCharacters(out.get(), length - 1, characters));
            check(perRow == 1 || characters <= width);
        }
    }
    return 0;
}
