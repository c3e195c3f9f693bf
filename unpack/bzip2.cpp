// bzip2 data through libbz2, loaded when such data comes or is to be made. Its interface is
// declared here as bzlib.h gives it, and held to that header where the build has it.
#include "elf/loaded_library.h"
#include "unpack/packers.h"

#include <climits>
#include <cstddef>
#if __has_include(<bzlib.h>)
#include <bzlib.h>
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
constexpr int bzFinish = 2;
constexpr int bzFinishOk = 3;
constexpr int bzStreamEnd = 4;

// bzip2's own default: blocks of 900 kB, and its default work factor (0 asks for it)
constexpr int blockSize100k = 9;
constexpr int defaultWorkFactor = 0;

// The entry points of libbz2 used here, `Stream` being its bz_stream.
#define CELLFIT_LIBBZ2(X)                                                                          \
    X(decompressInit, BZ2_bzDecompressInit, int, (Stream*, int verbosity, int small))              \
    X(decompress, BZ2_bzDecompress, int, (Stream*))                                                \
    X(decompressEnd, BZ2_bzDecompressEnd, int, (Stream*))                                          \
    X(compressInit, BZ2_bzCompressInit, int,                                                       \
      (Stream*, int blockSize100k, int verbosity, int workFactor))                                 \
    X(compress, BZ2_bzCompress, int, (Stream*, int action))                                        \
    X(compressEnd, BZ2_bzCompressEnd, int, (Stream*))

template <typename Stream> struct EntryPoints { CELLFIT_LIBBZ2(CELLFIT_ENTRY_POINT_FIELD) };
using Libbz2 = EntryPoints<BzStream>;

CELLFIT_DEFINE_ENTRY_POINT_LOADER(loadLibbz2, Libbz2, CELLFIT_LIBBZ2, bzip2Library.soname)

// `stream` over `in` and `out`, which libbz2 counts in 32 bits; false where they are larger.
bool setBuffers(BzStream& stream, const unsigned char* in, std::size_t inSize, unsigned char* out,
                std::size_t outSize) {
    if (inSize > UINT_MAX || outSize > UINT_MAX) {
        return false;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): libbz2 takes no const input
    stream.nextIn = reinterpret_cast<char*>(const_cast<unsigned char*>(in)); // NOLINT
    stream.availIn = static_cast<unsigned>(inSize);
    stream.nextOut =
        reinterpret_cast<char*>(out); // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    stream.availOut = static_cast<unsigned>(outSize);
    return true;
}

#ifdef CELLFIT_HAVE_BZLIB_H
static_assert(sizeof(BzStream) == sizeof(bz_stream) && alignof(BzStream) == alignof(bz_stream));
static_assert(offsetof(BzStream, nextOut) == offsetof(bz_stream, next_out) &&
              offsetof(BzStream, state) == offsetof(bz_stream, state));
static_assert(bzOk == BZ_OK && bzStreamEnd == BZ_STREAM_END && bzFinish == BZ_FINISH &&
              bzFinishOk == BZ_FINISH_OK);
using HeaderEntryPoints = EntryPoints<bz_stream>;
CELLFIT_LIBBZ2(CELLFIT_AS_THE_HEADER_DECLARES)
#endif

} // namespace

bool beginsBzip2Stream(const unsigned char* bytes, std::size_t size) {
    // "BZh" and the block size, 1 to 9 hundred kB
    return beginsWith(bytes, size, "BZh", 3) && size > 3 && bytes[3] >= '1' && bytes[3] <= '9';
}

// Stream after stream, as bzip2 and pbzip2 write them one after another; what follows the
// last and begins no other is passed over, as bzip2 passes it over.
UnpackResult unpackBzip2(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                         std::size_t capacity, std::size_t& unpackedSize,
                         std::size_t& ignoredSize) {
    Libbz2 bz2{};
    if (!loadLibbz2(bz2)) {
        return UnpackResult::NoLibrary;
    }
    BzStream stream{};
    if (!setBuffers(stream, packed, packedSize, out, capacity)) {
        return UnpackResult::TooBig; // the callers' bounds are far below
    }
    UnpackResult result = UnpackResult::Done;
    while (stream.availIn != 0 && result == UnpackResult::Done) {
        if (!beginsBzip2Stream(reinterpret_cast<const unsigned char*>(stream.nextIn), // NOLINT
                               stream.availIn)) {
            ignoredSize = stream.availIn;
            break;
        }
        if (bz2.decompressInit(&stream, 0, 0) != bzOk) {
            return UnpackResult::Corrupt;
        }
        int step = bzOk;
        for (bool moved = true; step == bzOk && moved;) {
            const unsigned in = stream.availIn;
            const unsigned room = stream.availOut;
            step = bz2.decompress(&stream);
            moved = stream.availIn != in || stream.availOut != room;
        }
        if (step == bzOk) { // stuck before the stream's end
            result = stream.availOut == 0 ? UnpackResult::TooBig : UnpackResult::Truncated;
        } else if (step != bzStreamEnd) {
            result = UnpackResult::Corrupt;
        }
        (void)bz2.decompressEnd(&stream);
    }
    unpackedSize = capacity - stream.availOut;
    return result;
}

// One stream, as bzip2 writes it by default.
PackResult packBzip2(const unsigned char* plain, std::size_t size, unsigned char* out,
                     std::size_t capacity, std::size_t& packedSize) {
    Libbz2 bz2{};
    if (!loadLibbz2(bz2)) {
        return PackResult::NoLibrary;
    }
    BzStream stream{};
    if (!setBuffers(stream, plain, size, out, capacity)) {
        return PackResult::TooBig; // the callers' bounds are far below
    }
    if (bz2.compressInit(&stream, blockSize100k, 0, defaultWorkFactor) != bzOk) {
        return PackResult::Failed;
    }
    // once the room is full, libbz2 takes no further call
    int step = bzFinishOk;
    for (bool going = true; step == bzFinishOk && going;) {
        const unsigned room = stream.availOut;
        step = bz2.compress(&stream, bzFinish);
        going = stream.availOut != 0 && stream.availOut != room;
    }
    packedSize = capacity - stream.availOut;
    (void)bz2.compressEnd(&stream);
    if (step == bzStreamEnd) {
        return PackResult::Done;
    }
    return step == bzFinishOk && stream.availOut == 0 ? PackResult::TooBig : PackResult::Failed;
}

} // namespace cellfit
