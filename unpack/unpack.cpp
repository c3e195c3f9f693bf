#include "unpack/unpack.h"

#include "gzip/gzip_data.h"
#include "unpack/libraries.h"

#include <cstring>
#include <iterator>

namespace cellfit {
namespace {

constexpr DlopenLibrary loadedLibraries[] = {bzip2Library, xzLibrary, zstdLibrary};

[[gnu::section(".note.dlopen"), gnu::used]] alignas(4) const
    auto librariesNote = dlopenNote<loadedLibraries>();

// What each packing is called in messages, the ending of a file name that asks for it, and
// the library that unpacks and packs it, by Packing.
struct PackingKind {
    Packing packing;
    const char* name;
    const char* ending;
    const char* soname;
};
constexpr PackingKind packingKinds[] = {{Packing::None, "plain", "", ""},
                                        {Packing::Gzip, "gzip", ".gz", zlibSoname},
                                        {Packing::Bzip2, "bzip2", ".bz2", bzip2Library.soname},
                                        {Packing::Xz, "xz", ".xz", xzLibrary.soname},
                                        {Packing::Zstd, "zstd", ".zst", zstdLibrary.soname}};

constexpr bool eachAtItsPacking() {
    for (std::size_t i = 0; i < std::size(packingKinds); ++i) {
        if (static_cast<std::size_t>(packingKinds[i].packing) != i) {
            return false;
        }
    }
    return true;
}
static_assert(eachAtItsPacking() &&
              std::size(packingKinds) == static_cast<std::size_t>(Packing::Zstd) + 1);

const PackingKind& kindOf(Packing packing) {
    return packingKinds[static_cast<std::size_t>(packing)];
}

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
    const std::size_t length = std::strlen(name);
    for (const PackingKind& entry : packingKinds) {
        const std::size_t endingLength = std::strlen(entry.ending);
        if (entry.packing != Packing::None && length >= endingLength &&
            std::strcmp(name + length - endingLength, entry.ending) == 0) {
            return entry.packing;
        }
    }
    return Packing::None;
}

const char* packingName(Packing packing) {
    return kindOf(packing).name;
}

const char* libraryOf(Packing packing) {
    return kindOf(packing).soname;
}

UnpackResult unpack(Packing packing, const unsigned char* packed, std::size_t packedSize,
                    unsigned char* out, std::size_t capacity, std::size_t& unpackedSize,
                    std::size_t& ignoredSize) {
    unpackedSize = 0;
    ignoredSize = 0;
    switch (packing) {
    case Packing::Gzip:
        return unpackGzip(packed, packedSize, out, capacity, unpackedSize, ignoredSize);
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
