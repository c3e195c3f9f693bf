// What must hold for any bytes read as a font file: gzip data unpacks within its bound or
// is refused, and a PSF font that reads is written at a new height into exactly the bytes
// psfBytes gives, with the same header but for the height, the same table and all after
// it, and reads back as the same font at that height, each glyph's kept scan lines those
// of the font read and the added ones blank.
//
// Input: the file's bytes, gzipped or not; the new height comes from their count.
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

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Every glyph of `changed` keeps the top scan lines of the same glyph of `font`, and any
// scan line below those is blank.
void checkGlyphs(const PsfFont& font, const PsfFont& changed) {
    const std::size_t oldCell = font.height * font.lineBytes;
    const std::size_t newCell = changed.height * font.lineBytes;
    const std::size_t kept = oldCell < newCell ? oldCell : newCell;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        const unsigned char* before = font.glyphTable + glyph * oldCell;
        const unsigned char* after = changed.glyphTable + glyph * newCell;
        check(std::memcmp(before, after, kept) == 0);
        for (std::size_t i = kept; i < newCell; ++i) {
            check(after[i] == 0);
        }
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
    written[newSize] = 0xA5;
    writePsf(font, newHeight, 0, written);
    check(written[newSize] == 0xA5);

    PsfFont again{};
    check(readPsf(written, newSize, again) == PsfProblem::None);
    check(again.version == font.version && again.glyphs == font.glyphs &&
          again.width == font.width && again.height == newHeight &&
          again.hasTable == font.hasTable && again.headerBytes == font.headerBytes);
    check(again.restBytes == font.restBytes &&
          std::memcmp(again.rest, font.rest, font.restBytes) == 0);
    checkGlyphs(font, again);
    return 0;
}
