// zstd data through libzstd, loaded when such data comes or is to be made. Its entry points
// are declared here as zstd.h gives them, and held to that header where the build has it.
#include "elf/loaded_library.h"
#include "unpack/packers.h"

#include <cstddef>
#include <cstring>
#if __has_include(<zstd.h>)
#include <zstd.h>
#include <zstd_errors.h>
#define CELLFIT_HAVE_ZSTD_H
#endif

namespace cellfit {
namespace {

// ZSTD_inBuffer and ZSTD_outBuffer, as zstd.h lays them out.
struct ZstdIn {
    // cppcheck-suppress unusedStructMember ; libzstd reads it
    const void* source;
    std::size_t size;
    std::size_t position;
};
struct ZstdOut {
    // cppcheck-suppress unusedStructMember ; libzstd reads it
    void* destination;
    // cppcheck-suppress unusedStructMember ; libzstd reads it
    std::size_t size;
    std::size_t position;
};

// error codes, whose values zstd_errors.h keeps stable
constexpr int dstSizeTooSmall = 70;
constexpr int srcSizeWrong = 72;

// The one-call encoder, with zstd's tool's own defaults: level 3, the size of the content
// in the frame's header and a checksum of it at its end.
constexpr int levelParameter = 100;
constexpr int contentSizeParameter = 200;
constexpr int checksumParameter = 201;
constexpr int zstdLevel = 3;

// The entry points of libzstd used here: the streaming decoder, as zstd's own tool drives
// it, and the one-call encoder. `Decoder` is its ZSTD_DStream and `Context` its ZSTD_CCtx,
// opaque here; `In` and `Out` its ZSTD_inBuffer and ZSTD_outBuffer, `ErrorCode` its
// ZSTD_ErrorCode and `Parameter` its ZSTD_cParameter.
#define CELLFIT_LIBZSTD(X)                                                                         \
    X(createStream, ZSTD_createDStream, Decoder*, ())                                              \
    X(freeStream, ZSTD_freeDStream, std::size_t, (Decoder * stream))                               \
    X(initStream, ZSTD_initDStream, std::size_t, (Decoder * stream))                               \
    X(decompressStream, ZSTD_decompressStream, std::size_t,                                        \
      (Decoder * stream, Out * out, In * in))                                                      \
    X(isError, ZSTD_isError, unsigned, (std::size_t result))                                       \
    X(errorCode, ZSTD_getErrorCode, ErrorCode, (std::size_t result))                               \
    X(createContext, ZSTD_createCCtx, Context*, ())                                                \
    X(freeContext, ZSTD_freeCCtx, std::size_t, (Context * context))                                \
    X(setParameter, ZSTD_CCtx_setParameter, std::size_t,                                           \
      (Context * context, Parameter parameter, int value))                                         \
    X(compress, ZSTD_compress2, std::size_t,                                                       \
      (Context * context, void* out, std::size_t capacity, const void* in, std::size_t size))

template <typename Decoder, typename Context, typename In, typename Out, typename ErrorCode,
          typename Parameter>
struct EntryPoints {
    CELLFIT_LIBZSTD(CELLFIT_ENTRY_POINT_FIELD)
};
using Libzstd = EntryPoints<void, void, ZstdIn, ZstdOut, int, int>;

CELLFIT_DEFINE_ENTRY_POINT_LOADER(loadLibzstd, Libzstd, CELLFIT_LIBZSTD, zstdLibrary.soname)

// A chunk of what is decoded: the size the library gives as its output buffer's, which
// its tool decodes through.
constexpr std::size_t chunkSize = std::size_t{1} << 17U;

#ifdef CELLFIT_HAVE_ZSTD_H
static_assert(sizeof(ZstdIn) == sizeof(ZSTD_inBuffer) &&
              offsetof(ZstdIn, position) == offsetof(ZSTD_inBuffer, pos) &&
              sizeof(ZstdOut) == sizeof(ZSTD_outBuffer) &&
              offsetof(ZstdOut, position) == offsetof(ZSTD_outBuffer, pos));
static_assert(srcSizeWrong == ZSTD_error_srcSize_wrong && sizeof(ZSTD_ErrorCode) == sizeof(int) &&
              dstSizeTooSmall == ZSTD_error_dstSize_tooSmall);
using HeaderEntryPoints = EntryPoints<ZSTD_DStream, ZSTD_CCtx, ZSTD_inBuffer, ZSTD_outBuffer,
                                      ZSTD_ErrorCode, ZSTD_cParameter>;
CELLFIT_LIBZSTD(CELLFIT_AS_THE_HEADER_DECLARES)
static_assert(levelParameter == ZSTD_c_compressionLevel &&
              contentSizeParameter == ZSTD_c_contentSizeFlag &&
              checksumParameter == ZSTD_c_checksumFlag && sizeof(ZSTD_cParameter) == sizeof(int) &&
              zstdLevel == ZSTD_CLEVEL_DEFAULT);
static_assert(chunkSize == ZSTD_BLOCKSIZE_MAX);
#endif

unsigned char chunk[chunkSize];

} // namespace

bool beginsZstdFrame(const unsigned char* bytes, std::size_t size) {
    // a frame, or a skippable frame: 0x184D2A50 to 0x184D2A5F, little-endian
    return beginsWith(bytes, size, "\x28\xB5\x2F\xFD", 4) ||
           (size >= 4 && (bytes[0] & 0xF0U) == 0x50 &&
            beginsWith(bytes + 1, size - 1, "\x2A\x4D\x18", 3));
}

// Every frame, skippable ones among them; what follows the last and begins no other is
// passed over, as the tool writes out all it decoded before it refuses that. The data is decoded as
// zstd's tool decodes it, chunk by chunk through a buffer of its own, so that what is read and what
// is refused are the tool's and do not hang on the room given: the one-call decoder, or the
// streaming one writing straight into a buffer that holds the whole frame, reads a frame
// the tool refuses (a block larger than the frame's window, a window over 128 MiB).
UnpackResult unpackZstd(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize) {
    Libzstd zstd{};
    if (!loadLibzstd(zstd)) {
        return UnpackResult::NoLibrary;
    }
    void* stream = zstd.createStream();
    if (stream == nullptr || zstd.isError(zstd.initStream(stream)) != 0) {
        (void)zstd.freeStream(stream);
        return UnpackResult::Corrupt;
    }
    ZstdIn in{packed, packedSize, 0};
    unpackedSize = 0;
    UnpackResult result = UnpackResult::Done;
    for (;;) {
        ZstdOut decoded{chunk, chunkSize, 0};
        const std::size_t readBefore = in.position;
        const std::size_t left = zstd.decompressStream(stream, &decoded, &in);
        if (zstd.isError(left) != 0) {
            result = zstd.errorCode(left) == srcSizeWrong ? UnpackResult::Truncated
                                                          : UnpackResult::Corrupt;
            break;
        }
        if (decoded.position > capacity - unpackedSize) {
            result = UnpackResult::TooBig;
            break;
        }
        if (decoded.position != 0) {
            std::memcpy(out + unpackedSize, chunk, decoded.position);
            unpackedSize += decoded.position;
        }
        // 0 left: the frame is whole and all of it given out
        if (left == 0 && !beginsZstdFrame(packed + in.position, in.size - in.position)) {
            ignoredSize = in.size - in.position;
            break;
        }
        if (decoded.position == 0 && in.position == readBefore) {
            // no step forward: the data ends within a frame
            result = in.position == in.size ? UnpackResult::Truncated : UnpackResult::Corrupt;
            break;
        }
    }
    (void)zstd.freeStream(stream);
    return result;
}

// One frame, as zstd writes a file by default.
PackResult packZstd(const unsigned char* plain, std::size_t size, unsigned char* out,
                    std::size_t capacity, std::size_t& packedSize) {
    Libzstd zstd{};
    if (!loadLibzstd(zstd)) {
        return PackResult::NoLibrary;
    }
    void* context = zstd.createContext();
    if (context == nullptr) {
        return PackResult::Failed;
    }
    PackResult result = PackResult::Failed;
    if (zstd.isError(zstd.setParameter(context, levelParameter, zstdLevel)) == 0 &&
        zstd.isError(zstd.setParameter(context, contentSizeParameter, 1)) == 0 &&
        zstd.isError(zstd.setParameter(context, checksumParameter, 1)) == 0) {
        const std::size_t written = zstd.compress(context, out, capacity, plain, size);
        if (zstd.isError(written) == 0) {
            packedSize = written;
            result = PackResult::Done;
        } else if (zstd.errorCode(written) == dstSizeTooSmall) {
            result = PackResult::TooBig;
        }
    }
    (void)zstd.freeContext(context);
    return result;
}

} // namespace cellfit
