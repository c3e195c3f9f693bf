// zstd data through libzstd, loaded when such data comes. Its entry points are declared
// here as zstd.h gives them, and held to that header where the build has it.
#include "unpack/libraries.h"
#include "unpack/loaded_library.h"

#include <cstddef>
#if __has_include(<zstd.h>)
#include <type_traits>
#include <zstd.h>
#include <zstd_errors.h>
#define CELLFIT_HAVE_ZSTD_H
#endif

namespace cellfit {
namespace {

// ZSTD_decompress: every frame of the data, memory to memory; and its error codes, whose
// values zstd_errors.h keeps stable.
using Decompress = std::size_t (*)(void* out, std::size_t capacity, const void* in,
                                   std::size_t size);
using IsError = unsigned (*)(std::size_t result);
using ErrorCode = int (*)(std::size_t result);
constexpr int dstSizeTooSmall = 70;
constexpr int srcSizeWrong = 72;

#ifdef CELLFIT_HAVE_ZSTD_H
static_assert(std::is_same_v<decltype(&ZSTD_decompress),
                             std::size_t (*)(void*, std::size_t, const void*, std::size_t)>);
static_assert(std::is_same_v<decltype(&ZSTD_isError), unsigned (*)(std::size_t)>);
static_assert(dstSizeTooSmall == ZSTD_error_dstSize_tooSmall &&
              srcSizeWrong == ZSTD_error_srcSize_wrong && sizeof(ZSTD_ErrorCode) == sizeof(int));
#endif

} // namespace

UnpackResult unpackZstd(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                        std::size_t capacity, std::size_t& unpackedSize) {
    constexpr const char* names[] = {"ZSTD_decompress", "ZSTD_isError", "ZSTD_getErrorCode"};
    Decompress decompress = nullptr;
    IsError isError = nullptr;
    ErrorCode errorCode = nullptr;
    if (!loadEntryPoints(libraryOf(Packing::Zstd), names, decompress, isError, errorCode)) {
        return UnpackResult::NoLibrary;
    }
    const std::size_t result = decompress(out, capacity, packed, packedSize);
    if (isError(result) == 0) {
        unpackedSize = result;
        return UnpackResult::Done;
    }
    switch (errorCode(result)) {
    case dstSizeTooSmall:
        return UnpackResult::TooBig;
    case srcSizeWrong:
        return UnpackResult::Truncated;
    default:
        return UnpackResult::Corrupt;
    }
}

} // namespace cellfit
