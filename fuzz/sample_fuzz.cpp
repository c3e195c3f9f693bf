// What must hold for any sample text and font: each character of the text, up to its first
// line end, is laid out as the glyph the font's table gives it (the first glyph whose entry
// holds it), or the glyph of U+FFFD, or blank, where none does, as bytes that are no UTF-8
// character are; without a table, each byte
// is its glyph where the font has that many. No cell is laid out past the room given, and
// every cell is a glyph of the font or blank. The text is read and the table walked here
// on their own, from UTF-8 and the format; where either holds bytes of no known meaning,
// what follows is not judged.
//
// Input: a byte for the row's width, the text up to a NUL byte, then the font's bytes (a
// PSF font, or else a headerless one of 256 glyphs).
#include "fuzz/check.h"
#include "fuzz/psf_table_oracle.h"
#include "sheet/sample_layout.h"
#include "sheet/text_sheet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace cellfit;

using harness::check;

namespace {

enum class Lookup : unsigned char { Found, Missing, Unknown };

// The first glyph whose entry holds `code`, as far as the table's well-formed entries tell.
Lookup glyphFor(const std::vector<oracle::Entry>& entries, std::uint32_t code,
                std::uint32_t& glyph) {
    for (std::size_t g = 0; g < entries.size(); ++g) {
        if (entries[g].malformed) {
            return Lookup::Unknown;
        }
        for (const std::uint32_t each : entries[g].codes) {
            // cppcheck-suppress useStlAlgorithm ; a plain loop reads as plainly here
            if (each == code) {
                glyph = static_cast<std::uint32_t>(g);
                return Lookup::Found;
            }
        }
    }
    return Lookup::Missing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t perRow = 1 + data[0] % 64;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data + 1, 0, size - 1));
    if (nul == nullptr) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data + 1), // NOLINT: the bytes
                           static_cast<std::size_t>(nul - (data + 1)));
    const std::uint8_t* fontBytes = nul + 1;
    const std::size_t fontSize = size - static_cast<std::size_t>(fontBytes - data);
    PsfFont font{};
    const bool isPsf = readPsf(fontBytes, fontSize, font) == PsfProblem::None;
    const std::size_t glyphs = isPsf ? font.glyphs : 256;

    constexpr std::size_t room = 256;
    std::vector<std::uint32_t> cells(room);
    SampleMissing missing{};
    static GlyphIndex table;
    const bool indexed = isPsf && font.hasTable;
    if (indexed) {
        indexGlyphs(font, table);
    }
    const std::size_t count = layOutSample(indexed ? &table : nullptr, glyphs, text.c_str(), perRow,
                                           cells.data(), room, missing);
    check(count <= room);
    for (std::size_t i = 0; i < count; ++i) {
        check(cells[i] == blankCell || cells[i] < glyphs);
    }

    const bool hasTable = isPsf && font.hasTable;
    const std::vector<oracle::Entry> entries =
        hasTable ? oracle::tableEntries(font) : std::vector<oracle::Entry>{};
    std::uint32_t replacement = blankCell;
    const Lookup replacing = hasTable ? glyphFor(entries, 0xFFFD, replacement) : Lookup::Missing;
    if (replacing == Lookup::Unknown) {
        return 0;
    }
    check(missing.replaced == (replacing == Lookup::Found));
    const auto* at = reinterpret_cast<const unsigned char*>(text.c_str()); // NOLINT: its bytes
    const unsigned char* end = at + text.size();
    for (std::size_t cell = 0; cell < count && at < end && *at != '\n'; ++cell) {
        std::uint32_t code = *at;
        if (!hasTable) {
            ++at;
            check(cells[cell] == (code < glyphs ? code : replacement));
            continue;
        }
        if (!oracle::utf8Character(at, end, code)) {
            // drawn as no other character; how many bytes it takes is the reader's own choice
            check(cells[cell] == replacement && missing.notUtf8 != 0);
            return 0;
        }
        std::uint32_t glyph = 0;
        const Lookup lookup = glyphFor(entries, code, glyph);
        if (lookup == Lookup::Unknown) {
            return 0;
        }
        check(cells[cell] == (lookup == Lookup::Found ? glyph : replacement));
    }
    return 0;
}
