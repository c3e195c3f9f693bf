// What must hold for any bytes read as a font file: gzip data unpacks within its bound or
// is refused, and a PSF font that reads is written at a new height into exactly the bytes
// psfBytes gives, with the same header but for the height, the same table and all after
// it, and reads back as the same font at that height, each glyph's kept scan lines those
// of the font read, moved by the lines dropped or added at the top, and the added ones
// blank. A least-loss cut loses no more lit pixels than any other cut.
//
// Input: the file's bytes, gzipped or not; the new height and the alignment come from
// their count.
#include "font/font_image.h"
#include "gzip/gzip_data.h"
#include "psf/psf_font.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace cellfit;

namespace {

constexpr std::size_t capacity = std::size_t{1} << 20U;
unsigned char unpacked[capacity];
unsigned char written[capacity + 1];
std::uint32_t litPerLine[capacity];

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Every glyph of `changed` holds the scan lines of the same glyph of `font` that the cut
// keeps, `top` lines further up when the font shrinks and further down when it grows, and
// any other scan line is blank.
void checkGlyphs(const PsfFont& font, const PsfFont& changed, std::size_t top) {
    const std::size_t oldCell = font.height * font.lineBytes;
    const std::size_t newCell = changed.height * font.lineBytes;
    const bool shrinks = changed.height < font.height;
    const std::size_t kept = shrinks ? newCell : oldCell;
    const std::size_t from = shrinks ? top * font.lineBytes : 0;
    const std::size_t to = shrinks ? 0 : top * font.lineBytes;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        const unsigned char* before = font.glyphTable + glyph * oldCell;
        const unsigned char* after = changed.glyphTable + glyph * newCell;
        check(std::memcmp(before + from, after + to, kept) == 0);
        for (std::size_t i = 0; i < newCell; ++i) {
            check(i - to < kept || after[i] == 0);
        }
    }
}

// A least-loss cut against every other cut, each measured on its own.
void checkLeastLoss(const PsfFont& font, std::size_t newHeight, std::size_t top) {
    const std::size_t dropped = font.height - newHeight;
    const CellLoss chosen =
        measureLoss(font.glyphTable, font.glyphs, font.lineBytes, font.height, newHeight, top);
    for (std::size_t other = 0; other <= dropped; ++other) {
        check(
            measureLoss(font.glyphTable, font.glyphs, font.lineBytes, font.height, newHeight, other)
                .pixels >= chosen.pixels);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const unsigned char* bytes = data;
    std::size_t count = size;
    if (isGzip(data, size)) {
        std::size_t unpackedSize = 0;
        if (gunzip(data, size, unpacked, capacity, unpackedSize) != GunzipResult::Done) {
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
    const std::size_t top = cellLinesAtTop(alignment, font.glyphTable, font.glyphs, font.lineBytes,
                                           font.height, newHeight, litPerLine);
    const std::size_t change = shrinks ? font.height - newHeight : newHeight - font.height;
    check(top <= change);
    if (alignment == Alignment::LeastLoss && shrinks && change <= 64) {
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
