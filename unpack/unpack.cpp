#include "unpack/unpack.h"

#include "unpack/packers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace cellfit {
namespace {

// How a packing's library is reached: linked, or opened when data of its kind comes or is to
// be made, and so named in the program's note.
enum class Reached : unsigned char { Linked, OnDemand };

// Each packing, by Packing: what messages call it, the ending of a file name that asks for
// it, whether bytes begin as its data (its magic), its unpacker and packer, and its library.
struct PackingKind {
    const char* name;
    const char* ending;
    bool (*begins)(const unsigned char* bytes, std::size_t size);
    decltype(&unpackGzip) unpack;
    decltype(&packGzip) pack;
    const DlopenLibrary* library;
    Reached reached;
    Packing packing;
};
constexpr DlopenLibrary noLibrary{"", "", "", ""};
constexpr PackingKind packingKinds[] = {
    {"plain", "", nullptr, nullptr, nullptr, &noLibrary, Reached::Linked, Packing::None},
    {"gzip", ".gz", beginsGzipMember, unpackGzip, packGzip, &gzipLibrary, Reached::Linked,
     Packing::Gzip},
    {"bzip2", ".bz2", beginsBzip2Stream, unpackBzip2, packBzip2, &bzip2Library, Reached::OnDemand,
     Packing::Bzip2},
    {"xz", ".xz", beginsXzStream, unpackXz, packXz, &xzLibrary, Reached::OnDemand, Packing::Xz},
    {"zstd", ".zst", beginsZstdFrame, unpackZstd, packZstd, &zstdLibrary, Reached::OnDemand,
     Packing::Zstd},
};

constexpr bool eachAtItsPacking() {
    for (std::size_t i = 0; i < std::size(packingKinds); ++i) {
        if (static_cast<std::size_t>(packingKinds[i].packing) != i) {
            return false;
        }
    }
    return true;
}
static_assert(eachAtItsPacking() && std::size(packingKinds) == packingCount);

const PackingKind& kindOf(Packing packing) {
    return packingKinds[static_cast<std::size_t>(packing)];
}

// The libraries opened on demand, in the table's order, as the program's note names them to
// packagers.
constexpr bool isOnDemand(const PackingKind& kind) {
    return kind.reached == Reached::OnDemand;
}
constexpr std::size_t onDemandCount() {
    return static_cast<std::size_t>(
        std::count_if(std::begin(packingKinds), std::end(packingKinds), isOnDemand));
}
constexpr std::array<DlopenLibrary, onDemandCount()> librariesOnDemand() {
    std::array<DlopenLibrary, onDemandCount()> libraries{};
    std::size_t at = 0;
    for (const PackingKind& kind : packingKinds) {
        if (isOnDemand(kind)) {
            libraries[at++] = *kind.library;
        }
    }
    return libraries;
}
constexpr auto onDemand = librariesOnDemand();

[[gnu::section(".note.dlopen"), gnu::used]] alignas(4) const
    auto librariesNote = dlopenNote<onDemand>();

} // namespace

Packing packingOf(const unsigned char* bytes, std::size_t size) {
    const PackingKind* found = std::find_if(
        std::begin(packingKinds), std::end(packingKinds), [&](const PackingKind& kind) {
            return kind.begins != nullptr && kind.begins(bytes, size);
        });
    return found == std::end(packingKinds) ? Packing::None : found->packing;
}

Packing packingOfName(const char* name) {
    const std::size_t length = std::strlen(name);
    for (const PackingKind& kind : packingKinds) {
        const std::size_t endingLength = std::strlen(kind.ending);
        if (kind.packing != Packing::None && length >= endingLength &&
            std::strcmp(name + length - endingLength, kind.ending) == 0) {
            return kind.packing;
        }
    }
    return Packing::None;
}

const char* packingEnding(Packing packing) {
    return kindOf(packing).ending;
}

const char* packingName(Packing packing) {
    return kindOf(packing).name;
}

const char* libraryOf(Packing packing) {
    return kindOf(packing).library->soname;
}

UnpackResult unpack(Packing packing, const unsigned char* packed, std::size_t packedSize,
                    unsigned char* out, std::size_t capacity, std::size_t& unpackedSize,
                    std::size_t& ignoredSize) {
    unpackedSize = 0;
    ignoredSize = 0;
    const PackingKind& kind = kindOf(packing);
    if (kind.unpack == nullptr) {
        return UnpackResult::Corrupt;
    }
    return kind.unpack(packed, packedSize, out, capacity, unpackedSize, ignoredSize);
}

PackResult pack(Packing packing, const unsigned char* plain, std::size_t size, unsigned char* out,
                std::size_t capacity, std::size_t& packedSize) {
    packedSize = 0;
    const PackingKind& kind = kindOf(packing);
    if (kind.pack == nullptr) {
        return PackResult::Failed;
    }
    return kind.pack(plain, size, out, capacity, packedSize);
}

} // namespace cellfit
