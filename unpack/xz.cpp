// xz data through liblzma, loaded when such data comes or is to be made. The entry points
// used are declared here as lzma.h gives them, and held to that header where the build has it.
#include "elf/loaded_library.h"
#include "unpack/packers.h"

#include <cstddef>
#include <cstdint>
#if __has_include(<lzma.h>)
#include <lzma.h>
#define CELLFIT_HAVE_LZMA_H
#endif

namespace cellfit {
namespace {

// lzma_stream, as lzma.h lays it out.
struct LzmaStream {
    const std::uint8_t* nextIn;
    std::size_t availIn;
    std::uint64_t totalIn;
    std::uint8_t* nextOut;
    std::size_t availOut;
    std::uint64_t totalOut;
    // cppcheck-suppress unusedStructMember ; liblzma's, laid out as lzma.h has it
    const void* allocator;
    // cppcheck-suppress unusedStructMember ; liblzma's, laid out as lzma.h has it
    void* internal;
    // cppcheck-suppress unusedStructMember ; liblzma's, laid out as lzma.h has it
    void* reservedPointers[4];
    std::uint64_t seekPosition;
    std::uint64_t reservedInteger2;
    // cppcheck-suppress unusedStructMember ; liblzma's, laid out as lzma.h has it
    std::size_t reservedIntegers[2];
    // cppcheck-suppress unusedStructMember ; liblzma's, laid out as lzma.h has it
    int reservedEnums[2];
};

// lzma_ret's and lzma_action's values that matter here
constexpr int lzmaOk = 0;
constexpr int lzmaStreamEnd = 1;
constexpr int lzmaUnsupportedCheck = 3;
constexpr int lzmaMemlimitError = 6;
constexpr int lzmaBufError = 10;
constexpr int lzmaProgError = 11;
constexpr int lzmaFinish = 3;
constexpr std::uint32_t lzmaTellUnsupportedCheck = 0x02;
constexpr int lzmaCheckCrc64 = 4;

// xz's own default: preset 6, a CRC64 of the data
constexpr std::uint32_t xzPreset = 6;

// The entry points of liblzma used here, `Stream` being its lzma_stream, `Result` its
// lzma_ret, `Action` its lzma_action and `Check` its lzma_check.
#define CELLFIT_LIBLZMA(X)                                                                         \
    X(streamDecoder, lzma_stream_decoder, Result,                                                  \
      (Stream*, std::uint64_t memoryLimit, std::uint32_t flags))                                   \
    X(easyEncoder, lzma_easy_encoder, Result, (Stream*, std::uint32_t preset, Check check))        \
    X(code, lzma_code, Result, (Stream*, Action action))                                           \
    X(end, lzma_end, void, (Stream*))

template <typename Stream, typename Result, typename Action, typename Check> struct EntryPoints {
    CELLFIT_LIBLZMA(CELLFIT_ENTRY_POINT_FIELD)
};
using Liblzma = EntryPoints<LzmaStream, int, int, int>;

CELLFIT_DEFINE_ENTRY_POINT_LOADER(loadLiblzma, Liblzma, CELLFIT_LIBLZMA, xzLibrary.soname)

#ifdef CELLFIT_HAVE_LZMA_H
static_assert(sizeof(LzmaStream) == sizeof(lzma_stream) &&
              alignof(LzmaStream) == alignof(lzma_stream));
static_assert(offsetof(LzmaStream, nextOut) == offsetof(lzma_stream, next_out) &&
              offsetof(LzmaStream, internal) == offsetof(lzma_stream, internal) &&
              offsetof(LzmaStream, reservedEnums) == offsetof(lzma_stream, reserved_enum1));
static_assert(lzmaOk == LZMA_OK && lzmaStreamEnd == LZMA_STREAM_END &&
              lzmaMemlimitError == LZMA_MEMLIMIT_ERROR && lzmaBufError == LZMA_BUF_ERROR &&
              lzmaProgError == LZMA_PROG_ERROR && lzmaFinish == LZMA_FINISH &&
              sizeof(lzma_ret) == sizeof(int));
static_assert(lzmaUnsupportedCheck == LZMA_UNSUPPORTED_CHECK &&
              lzmaTellUnsupportedCheck == LZMA_TELL_UNSUPPORTED_CHECK);
static_assert(lzmaCheckCrc64 == LZMA_CHECK_CRC64 && sizeof(lzma_check) == sizeof(int) &&
              sizeof(lzma_action) == sizeof(int) && xzPreset == LZMA_PRESET_DEFAULT);
using HeaderEntryPoints = EntryPoints<lzma_stream, lzma_ret, lzma_action, lzma_check>;
CELLFIT_LIBLZMA(CELLFIT_AS_THE_HEADER_DECLARES)
#endif

// What xz -9e needs to unpack is 65 MiB; a header that asks for more is no font's.
constexpr std::uint64_t memoryLimit = std::uint64_t{xzMemoryLimitMiB} << 20U;

// The zero bytes at `bytes`, of `size`: xz's padding where they come in fours.
std::size_t zerosAt(const unsigned char* bytes, std::size_t size) {
    std::size_t count = 0;
    while (count < size && bytes[count] == 0) {
        ++count;
    }
    return count;
}

} // namespace

bool beginsXzStream(const unsigned char* bytes, std::size_t size) {
    return beginsWith(bytes, size,
                      "\xFD"
                      "7zXZ\0",
                      6);
}

// Stream after stream, with the padding xz allows after each (zero bytes, in fours); what
// follows the last and begins no other is passed over, as xz writes out all it unpacked
// before it refuses that. Each stream is unpacked on its own, so that where one ends is
// known. A stream whose check this liblzma cannot verify is refused, as xz's own tool
// refuses it: its data would be taken unchecked.
UnpackResult unpackXz(const unsigned char* packed, std::size_t packedSize, unsigned char* out,
                      std::size_t capacity, std::size_t& unpackedSize, std::size_t& ignoredSize) {
    Liblzma lzma{};
    if (!loadLiblzma(lzma)) {
        return UnpackResult::NoLibrary;
    }
    LzmaStream stream{};
    stream.nextIn = packed;
    stream.availIn = packedSize;
    stream.nextOut = out;
    stream.availOut = capacity;
    int result = lzmaStreamEnd;
    while (result == lzmaStreamEnd) {
        if (stream.nextIn != packed) {
            const std::size_t zeros = zerosAt(stream.nextIn, stream.availIn);
            const unsigned char* next = stream.nextIn + zeros;
            const std::size_t rest = stream.availIn - zeros;
            if (zeros % 4 != 0 || !(rest == 0 || beginsXzStream(next, rest))) {
                ignoredSize = stream.availIn;
                break;
            }
            if (rest == 0) {
                break;
            }
            stream.nextIn = next;
            stream.availIn = rest;
        }
        if (lzma.streamDecoder(&stream, memoryLimit, lzmaTellUnsupportedCheck) != lzmaOk) {
            result = lzmaProgError;
            break;
        }
        do {
            result = lzma.code(&stream, lzmaFinish);
        } while (result == lzmaOk);
    }
    unpackedSize = capacity - stream.availOut;
    lzma.end(&stream);
    switch (result) {
    case lzmaStreamEnd:
        return UnpackResult::Done;
    case lzmaMemlimitError:
        return UnpackResult::OverLimit;
    case lzmaBufError: // no progress: out of room, or out of data before the end
        return stream.availOut == 0 ? UnpackResult::TooBig : UnpackResult::Truncated;
    default:
        break;
    }
    return UnpackResult::Corrupt;
}

// One stream, as xz writes it by default.
PackResult packXz(const unsigned char* plain, std::size_t size, unsigned char* out,
                  std::size_t capacity, std::size_t& packedSize) {
    Liblzma lzma{};
    if (!loadLiblzma(lzma)) {
        return PackResult::NoLibrary;
    }
    LzmaStream stream{};
    if (lzma.easyEncoder(&stream, xzPreset, lzmaCheckCrc64) != lzmaOk) {
        return PackResult::Failed;
    }
    stream.nextIn = plain;
    stream.availIn = size;
    stream.nextOut = out;
    stream.availOut = capacity;
    int result = lzmaOk;
    while (result == lzmaOk) {
        result = lzma.code(&stream, lzmaFinish);
    }
    packedSize = capacity - stream.availOut;
    lzma.end(&stream);
    if (result == lzmaStreamEnd) {
        return PackResult::Done;
    }
    return result == lzmaBufError && stream.availOut == 0 ? PackResult::TooBig : PackResult::Failed;
}

} // namespace cellfit
