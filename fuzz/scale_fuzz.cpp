// What must hold for any font scaled as --scale scales it: the scaled font is written into
// exactly the bytes resizedPsfBytes gives, its glyphs by scaleCells where writeResizedPsf
// puts them, and reads back as a font of as many glyphs, the width and height multiplied,
// in the version resizedVersion names; pixel (x, y) of each
// glyph is pixel (x / across, y / down) of the font read, the bits past the width 0; a
// font that keeps its version keeps its Unicode table and all after it byte for byte, and
// one written anew as PSF2 gives every glyph the code points and the sequence it had, as
// the table is read here on its own.
//
// Input: a byte for the scale across, one for the scale down, then the font's bytes.
#include "font/scale.h"
#include "fuzz/check.h"
#include "fuzz/psf_table_oracle.h"
#include "psf/psf_font.h"
#include "psf/resized_psf.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace cellfit;

using harness::check;

namespace {

constexpr std::size_t capacity = std::size_t{4} << 20U;
unsigned char scaled[capacity];

bool pixel(const PsfFont& font, std::size_t glyph, std::size_t x, std::size_t y) {
    const unsigned char* line = font.glyphTable + (glyph * font.height + y) * font.lineBytes;
    return (line[x / 8] >> (7 - x % 8) & 1U) != 0;
}

void checkGlyphs(const PsfFont& font, const PsfFont& back, Scale scale) {
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        for (std::size_t y = 0; y < back.height; ++y) {
            for (std::size_t x = 0; x < back.lineBytes * 8; ++x) {
                const bool lit =
                    x < back.width && pixel(font, glyph, x / scale.across, y / scale.down);
                check(pixel(back, glyph, x, y) == lit, "a pixel of the scaled glyph");
            }
        }
    }
}

void checkTable(const PsfFont& font, const PsfFont& back) {
    check(back.hasTable == font.hasTable, "the table kept");
    if (back.version == font.version) {
        check(back.restBytes == font.restBytes &&
                  std::memcmp(back.rest, font.rest, font.restBytes) == 0,
              "the table and all after it byte for byte");
        return;
    }
    check(back.restBytes - back.tableBytes == font.restBytes - font.tableBytes,
          "what followed the table");
    if (!font.hasTable) {
        return;
    }
    const std::vector<oracle::Entry> before = oracle::tableEntries(font);
    const std::vector<oracle::Entry> after = oracle::tableEntries(back);
    check(before.size() == after.size(), "an entry a glyph");
    for (std::size_t g = 0; g < before.size(); ++g) {
        if (after[g].malformed) {
            continue; // a surrogate of PSF1, written as setfont reads it back, is no UTF-8
        }
        check(after[g].codes == before[g].codes, "each glyph's code points");
        check(after[g].sequence == before[g].sequence, "each glyph's sequence");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Scale scale{1 + data[0] % maxScale, 1 + data[1] % maxScale};
    PsfFont font{};
    if (readPsf(data + 2, size - 2, font) != PsfProblem::None) {
        return 0;
    }
    // what --scale refuses before it writes: past the console's largest glyph
    if (font.width * scale.across > maxPsfWidth || font.height * scale.down > maxPsfHeight) {
        return 0;
    }
    const GlyphCells shape = scaledShape(cellsOf(font), scale);
    const std::size_t bytes = resizedPsfBytes(font, shape.width, shape.height);
    if (bytes > capacity) {
        return 0;
    }
    std::memset(scaled, 0xA5, bytes);
    unsigned char* glyphs = writeResizedPsf(font, shape.width, shape.height, scaled);
    check(glyphs >= scaled &&
              glyphs + shape.glyphs * shape.height * shape.lineBytes <= scaled + bytes,
          "the glyphs' place within the bytes");
    scaleCells(cellsOf(font), scale, glyphs);
    PsfFont back{};
    check(readPsf(scaled, bytes, back) == PsfProblem::None, "the scaled font reads back");
    check(back.version == resizedVersion(font, shape.width), "its version");
    check(back.glyphTable == glyphs, "the glyphs where the writer put them");
    check(back.glyphs == font.glyphs, "as many glyphs");
    check(back.width == font.width * scale.across && back.height == font.height * scale.down,
          "the width and height multiplied");
    check(back.glyphTable + back.glyphs * back.height * back.lineBytes <= scaled + bytes,
          "the glyphs within the bytes written");
    checkGlyphs(font, back, scale);
    checkTable(font, back);
    return 0;
}
