#include "sheet/sample_layout.h"

#include "psf/unicode_table.h"
#include "sheet/text_sheet.h"
#include "utf8/utf8.h"

namespace cellfit {
namespace {

void noteMissing(SampleMissing& missing, std::uint32_t code) {
    for (std::size_t i = 0; i < missing.count && i < SampleMissing::kept; ++i) {
        if (missing.codes[i] == code) {
            return;
        }
    }
    if (missing.count < SampleMissing::kept) {
        missing.codes[missing.count] = code;
    }
    ++missing.count;
}

} // namespace

std::size_t layOutSample(const GlyphIndex* table, std::size_t glyphs, const char* text,
                         std::size_t perRow, std::uint32_t* cells, std::size_t room,
                         SampleMissing& missing) {
    missing = SampleMissing{.codes = {}, .count = 0, .notUtf8 = 0, .replaced = false};
    std::size_t replacement = 0;
    const bool hasTable = table != nullptr;
    const bool replaces = hasTable && glyphOfCode(*table, 0xFFFD, replacement);
    missing.replaced = replaces;
    std::size_t count = 0;
    bool lineEnded = true; // at the start of a row that a line end began
    const auto* at = reinterpret_cast<const unsigned char*>(text); // NOLINT: text's bytes
    while (*at != '\0' && count < room) {
        if (*at == '\n') {
            // a line end ends its row, which may be full already, or begins an empty one
            ++at;
            if (count % perRow != 0 || lineEnded) {
                do {
                    cells[count++] = blankCell;
                } while (count % perRow != 0 && count < room);
            }
            lineEnded = true;
            continue;
        }
        lineEnded = false;
        const Utf8Character read = hasTable ? readStrictCharacter(at) : Utf8Character{*at, 1, true};
        at += read.length;
        const std::uint32_t code = read.code;
        std::size_t glyph = code;
        if (!read.valid) {
            // never another character: the console's replacement, as for one it lacks
            missing.notUtf8 += read.length;
            cells[count++] = static_cast<std::uint32_t>(replaces ? replacement : blankCell);
            continue;
        }
        const bool found = hasTable ? glyphOfCode(*table, code, glyph) : glyph < glyphs;
        if (!found) {
            noteMissing(missing, code);
            glyph = replaces ? replacement : blankCell;
        }
        cells[count++] = static_cast<std::uint32_t>(glyph);
    }
    return count;
}

} // namespace cellfit
