// What must hold for any bytes read as a font file: gzip data unpacks within its bound or
// is refused, and a PSF font that reads is written at a new height into exactly the bytes
// psfBytes gives, with the same header but for the height, the same table and all after
// it, and reads back as the same font at that height.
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
    writePsf(font, newHeight, written);
    check(written[newSize] == 0xA5);

    PsfFont again{};
    check(readPsf(written, newSize, again) == PsfProblem::None);
    check(again.version == font.version && again.glyphs == font.glyphs &&
          again.width == font.width && again.height == newHeight &&
          again.hasTable == font.hasTable && again.headerBytes == font.headerBytes);
    check(again.restBytes == font.restBytes &&
          std::memcmp(again.rest, font.rest, font.restBytes) == 0);
    return 0;
}
