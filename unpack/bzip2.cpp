// bzip2 data through libbz2, loaded when such data comes. Its interface is declared here as
// bzlib.h gives it, and held to that header where the build has it.
#include "unpack/libraries.h"
#include "unpack/loaded_library.h"

#include <climits>
#include <cstddef>
#if __has_include(<bzlib.h>)
#include <bzlib.h>
#include <type_traits>
#define CELLFIT_HAVE_BZLIB_H
#endif

namespace cellfit {
namespace {

struct BzStream {
    char* nextIn;
    unsigned availIn;
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    unsigned totalInLow;
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    unsigned totalInHigh;
    char* nextOut;
    unsigned availOut;
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    unsigned totalOutLow;
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    unsigned totalOutHigh;
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    void* state;
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    void* (*allocate)(void*, int, int);
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    void (*release)(void*, void*);
    // cppcheck-suppress unusedStructMember ; libbz2's, laid out as bzlib.h has it
    void* opaque;
};

constexpr int bzOk = 0;
constexpr int bzStreamEnd = 4;

using DecompressInit = int (*)(BzStream*, int, int);
using Decompress = int (*)(BzStream*);
using DecompressEnd = int (*)(BzStream*);

#ifdef CELLFIT_HAVE_BZLIB_H
static_assert(sizeof(BzStream) == sizeof(bz_stream) && alignof(BzStream) == alignof(bz_stream));
static_assert(offsetof(BzStream, nextOut) == offsetof(bz_stream, next_out) &&
              offsetof(BzStream, state) == offsetof(bz_stream, state));
static_assert(bzOk == BZ_OK && bzStreamEnd == BZ_STREAM_END);
static_assert(std::is_same_v<decltype(&BZ2_bzDecompress), int (*)(bz_stream*)>);
static_assert(std::is_same_v<decltype(&BZ2_bzDecompressInit), int (*)(bz_stream*, int, int)>);
#endif

} // namespace

// Stream after stream, as bzip2 and pbzip2 write them one after another; what follows the
// last and begins no other is passed over, as bzip2 passes it over.
UnpackResult unpackBzip2(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                         std::size_t capacity, std::size_t& unpackedSize,
                         std::size_t& ignoredSize) {
    constexpr const char* names[] = {"BZ2_bzDecompressInit", "BZ2_bzDecompress",
                                     "BZ2_bzDecompressEnd"};
    DecompressInit init = nullptr;
    Decompress decompress = nullptr;
    DecompressEnd end = nullptr;
    if (!loadEntryPoints(libraryOf(Packing::Bzip2), names, init, decompress, end)) {
        return UnpackResult::NoLibrary;
    }
    if (packedSize > UINT_MAX || capacity > UINT_MAX) {
        return UnpackResult::TooBig; // the callers' bounds are far below
    }
    BzStream stream{};
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): libbz2 takes no const input
    stream.nextIn = reinterpret_cast<char*>(const_cast<unsigned char*>(packed)); // NOLINT
    stream.availIn = static_cast<unsigned>(packedSize);
    stream.nextOut =
        reinterpret_cast<char*>(out); // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    stream.availOut = static_cast<unsigned>(capacity);
    UnpackResult result = UnpackResult::Done;
    while (stream.availIn != 0 && result == UnpackResult::Done) {
        if (!beginsBzip2Stream(reinterpret_cast<const unsigned char*>(stream.nextIn), // NOLINT
                               stream.availIn)) {
            ignoredSize = stream.availIn;
            break;
        }
        if (init(&stream, 0, 0) != bzOk) {
            return UnpackResult::Corrupt;
        }
        int step = bzOk;
        for (bool moved = true; step == bzOk && moved;) {
            const unsigned in = stream.availIn;
            const unsigned room = stream.availOut;
            step = decompress(&stream);
            moved = stream.availIn != in || stream.availOut != room;
        }
        if (step == bzOk) { // stuck before the stream's end
            result = stream.availOut == 0 ? UnpackResult::TooBig : UnpackResult::Truncated;
        } else if (step != bzStreamEnd) {
            result = UnpackResult::Corrupt;
        }
        (void)end(&stream);
    }
    unpackedSize = capacity - stream.availOut;
    return result;
}

} // namespace cellfit
