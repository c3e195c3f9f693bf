#include "unpack/unpack.h"

#include "elf/dlopen_note.h"
#include "gzip/gzip_data.h"
#include "unpack/libraries.h"

#include <cstring>

namespace cellfit {
namespace {

constexpr char librariesJson[] =
    R"([{"feature":"bzip2","description":"Read and write bzip2-packed fonts",)"
    R"("priority":"recommended","soname":["libbz2.so.1.0"]},)"
    R"({"feature":"xz","description":"Read and write xz-packed fonts",)"
    R"("priority":"recommended","soname":["liblzma.so.5"]},)"
    R"({"feature":"zstd","description":"Read and write zstd-packed fonts",)"
    R"("priority":"recommended","soname":["libzstd.so.1"]}])";

[[gnu::section(".note.dlopen"), gnu::used]] alignas(4) const
    auto librariesNote = dlopenNote(librariesJson);

bool beginsWith(const unsigned char* bytes, std::size_t size, const char* magic,
                std::size_t magicSize) {
    return size >= magicSize && std::memcmp(bytes, magic, magicSize) == 0;
}

} // namespace

bool beginsBzip2Stream(const unsigned char* bytes, std::size_t size) {
    // "BZh" and the block size, 1 to 9 hundred kB
    return beginsWith(bytes, size, "BZh", 3) && size > 3 && bytes[3] >= '1' && bytes[3] <= '9';
}

bool beginsXzStream(const unsigned char* bytes, std::size_t size) {
    return beginsWith(bytes, size,
                      "\xFD"
                      "7zXZ\0",
                      6);
}

bool beginsZstdFrame(const unsigned char* bytes, std::size_t size) {
    // a frame, or a skippable frame: 0x184D2A50 to 0x184D2A5F, little-endian
    return beginsWith(bytes, size, "\x28\xB5\x2F\xFD", 4) ||
           (size >= 4 && (bytes[0] & 0xF0U) == 0x50 &&
            beginsWith(bytes + 1, size - 1, "\x2A\x4D\x18", 3));
}

Packing packingOf(const unsigned char* bytes, std::size_t size) {
    if (isGzip(bytes, size)) {
        return Packing::Gzip;
    }
    if (beginsBzip2Stream(bytes, size)) {
        return Packing::Bzip2;
    }
    if (beginsXzStream(bytes, size)) {
        return Packing::Xz;
    }
    if (beginsZstdFrame(bytes, size)) {
        return Packing::Zstd;
    }
    return Packing::None;
}

Packing packingOfName(const char* name) {
    constexpr struct {
        const char* ending;
        Packing packing;
    } endings[] = {{".gz", Packing::Gzip},
                   {".bz2", Packing::Bzip2},
                   {".xz", Packing::Xz},
                   {".zst", Packing::Zstd}};
    const std::size_t length = std::strlen(name);
    for (const auto& entry : endings) {
        const std::size_t endingLength = std::strlen(entry.ending);
        if (length >= endingLength &&
            std::strcmp(name + length - endingLength, entry.ending) == 0) {
            return entry.packing;
        }
    }
    return Packing::None;
}

const char* packingName(Packing packing) {
    switch (packing) {
    case Packing::Gzip:
        return "gzip";
    case Packing::Bzip2:
        return "bzip2";
    case Packing::Xz:
        return "xz";
    case Packing::Zstd:
        return "zstd";
    case Packing::None:
        break;
    }
    return "plain";
}

const char* libraryOf(Packing packing) {
    switch (packing) {
    case Packing::Gzip:
        return "libz.so.1";
    case Packing::Bzip2:
        return "libbz2.so.1.0";
    case Packing::Xz:
        return "liblzma.so.5";
    case Packing::Zstd:
        return "libzstd.so.1";
    case Packing::None:
        break;
    }
    return "";
}

UnpackResult unpack(Packing packing, const unsigned char* packed, std::size_t packedSize,
                    unsigned char* out, std::size_t capacity, std::size_t& unpackedSize,
                    std::size_t& ignoredSize) {
    unpackedSize = 0;
    ignoredSize = 0;
    switch (packing) {
    case Packing::Gzip:
        switch (gunzip(packed, packedSize, out, capacity, unpackedSize, ignoredSize)) {
        case GunzipResult::Done:
            return UnpackResult::Done;
        case GunzipResult::TooBig:
            return UnpackResult::TooBig;
        case GunzipResult::Truncated:
            return UnpackResult::Truncated;
        case GunzipResult::Corrupt:
            break;
        }
        return UnpackResult::Corrupt;
    case Packing::Bzip2:
        return unpackBzip2(packed, packedSize, out, capacity, unpackedSize, ignoredSize);
    case Packing::Xz:
        return unpackXz(packed, packedSize, out, capacity, unpackedSize, ignoredSize);
    case Packing::Zstd:
        return unpackZstd(packed, packedSize, out, capacity, unpackedSize, ignoredSize);
    case Packing::None:
        break;
    }
    return UnpackResult::Corrupt;
}

PackResult pack(Packing packing, const unsigned char* plain, std::size_t size, unsigned char* out,
                std::size_t capacity, std::size_t& packedSize) {
    packedSize = 0;
    switch (packing) {
    case Packing::Gzip:
        if (capacity < gzipBound(size)) {
            return PackResult::TooBig;
        }
        packedSize = gzipBest(plain, size, out);
        return packedSize == 0 ? PackResult::Failed : PackResult::Done;
    case Packing::Bzip2:
        return packBzip2(plain, size, out, capacity, packedSize);
    case Packing::Xz:
        return packXz(plain, size, out, capacity, packedSize);
    case Packing::Zstd:
        return packZstd(plain, size, out, capacity, packedSize);
    case Packing::None:
        break;
    }
    return PackResult::Failed;
}

} // namespace cellfit
