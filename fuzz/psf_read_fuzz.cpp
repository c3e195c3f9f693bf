// What must hold for any bytes read as a font file: gzip data unpacks within its bound or
// is refused, and a PSF font that reads is written at a new height into exactly the bytes
// psfBytes gives, with the same header but for the height, the same table and all after
// it, and reads back as the same font at that height, each glyph's kept scan lines those
// of the font read, moved by the lines dropped or added at the top, and the added ones
// blank. A least-loss cut loses no more lit pixels than any other cut. What zlib unpacks
// whole or finds cut short is gzip data to cellfit's own check.
//
// Input: the file's bytes, gzipped or not; the new height and the alignment come from
// their count.
#include "font/alignment.h"
#include "fuzz/check.h"
#include "gzip/gzip_check.h"
#include "gzip/gzip_header.h"
#include "psf/psf_font.h"
#include "unpack/unpack.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace cellfit;

using harness::check;

namespace {

constexpr std::size_t capacity = std::size_t{1} << 20U;
unsigned char unpacked[capacity];
unsigned char written[capacity + 1];
std::uint32_t litPerLine[capacity];

// Line r of a changed glyph is line r + top of the old one when the font shrinks, and
// line r - top when it grows; a line with no old line there is blank. Checked line by line
// and byte by byte, apart from how the conversion moves them.
void checkGlyphs(const PsfFont& font, const PsfFont& changed, std::size_t top) {
    const std::size_t lineBytes = font.lineBytes;
    const bool shrinks = changed.height < font.height;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        for (std::size_t r = 0; r < changed.height; ++r) {
            const std::size_t from = shrinks ? r + top : r - top; // wraps above the old lines
            const unsigned char* after =
                changed.glyphTable + (glyph * changed.height + r) * lineBytes;
            for (std::size_t i = 0; i < lineBytes; ++i) {
                const unsigned char before =
                    from < font.height
                        ? font.glyphTable[(glyph * font.height + from) * lineBytes + i]
                        : 0;
                check(after[i] == before);
            }
        }
    }
}

// The lit pixels of old line r over all glyphs, one bit at a time: the first `width` bits
// of each line, as the padding after them is none.
std::uint64_t litInLine(const PsfFont& font, std::size_t r) {
    std::uint64_t lit = 0;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        const unsigned char* line = font.glyphTable + (glyph * font.height + r) * font.lineBytes;
        for (std::size_t bit = 0; bit < font.width; ++bit) {
            lit += (line[bit / 8] >> (7 - bit % 8)) & 1U;
        }
    }
    return lit;
}

// A least-loss cut against every other cut: the lit pixels of the lines each drops.
void checkLeastLoss(const PsfFont& font, std::size_t newHeight, std::size_t top) {
    const std::size_t dropped = font.height - newHeight;
    std::uint64_t lit[256] = {};
    for (std::size_t r = 0; r < font.height; ++r) {
        lit[r] = litInLine(font, r);
    }
    const auto lossOf = [&](std::size_t cutTop) {
        std::uint64_t loss = 0;
        for (std::size_t r = 0; r < font.height; ++r) {
            loss += r < cutTop || r >= cutTop + newHeight ? lit[r] : 0;
        }
        return loss;
    };
    const std::uint64_t chosen = lossOf(top);
    for (std::size_t other = 0; other <= dropped; ++other) {
        check(lossOf(other) >= chosen);
    }
    check(chosen == measureLoss(cellsOf(font), newHeight, top).pixels);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const unsigned char* bytes = data;
    std::size_t count = size;
    // cellfit's own check takes every gzip data that unpacks whole or is cut short
    const bool gzipData = isGzipData(data, size);
    check(!gzipData || beginsGzipMember(data, size));
    if (beginsGzipMember(data, size)) {
        std::size_t unpackedSize = 0;
        std::size_t ignored = 0;
        const UnpackResult result =
            unpack(Packing::Gzip, data, size, unpacked, capacity, unpackedSize, ignored);
        // zlib reads the method and the flags together: of three bytes, it has not looked at
        // the method that the check refuses
        check(gzipData || size < 4 ||
              (result != UnpackResult::Done && result != UnpackResult::Truncated));
        if (result != UnpackResult::Done) {
            return 0;
        }
        check(unpackedSize <= capacity);
        bytes = unpacked;
        count = unpackedSize;
    }
    PsfFont font{};
    if (readPsf(bytes, count, font) != PsfProblem::None) {
        return 0;
    }
    check(font.headerBytes + font.glyphs * font.height * font.lineBytes + font.restBytes == count);
    const std::size_t newHeight = 4 + size % 29;
    const std::size_t newSize = psfBytes(font, newHeight);
    if (newSize > capacity) {
        return 0;
    }
    const auto alignment = static_cast<Alignment>(size / 29 % 4);
    const bool shrinks = newHeight < font.height;
    const std::size_t top = cellLinesAtTop(alignment, cellsOf(font), newHeight, litPerLine);
    const std::size_t change = shrinks ? font.height - newHeight : newHeight - font.height;
    check(top <= change);
    if (alignment == Alignment::LeastLoss && shrinks && font.height <= 256) {
        checkLeastLoss(font, newHeight, top);
    }
    written[newSize] = 0xA5;
    writePsf(font, newHeight, top, written);
    check(written[newSize] == 0xA5);

    PsfFont again{};
    check(readPsf(written, newSize, again) == PsfProblem::None);
    check(again.version == font.version && again.glyphs == font.glyphs &&
          again.width == font.width && again.height == newHeight &&
          again.hasTable == font.hasTable && again.headerBytes == font.headerBytes);
    check(again.restBytes == font.restBytes &&
          std::memcmp(again.rest, font.rest, font.restBytes) == 0);
    checkGlyphs(font, again, top);
    return 0;
}
