#include "gzip/gzip_data.h"
#include "unpack/unpack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace cellfit {
namespace {

// A font-like run of bytes: a header, then glyphs that repeat with small changes.
std::vector<unsigned char> sampleBytes(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>((i * 7U) ^ (i >> 4U));
    }
    return bytes;
}

constexpr Packing packings[] = {Packing::Gzip, Packing::Bzip2, Packing::Xz, Packing::Zstd};

std::vector<unsigned char> packed(Packing packing, const std::vector<unsigned char>& plain,
                                  PackResult& result) {
    std::vector<unsigned char> out(gzipBound(plain.size()) + 1024);
    std::size_t size = 0;
    result = pack(packing, plain.data(), plain.size(), out.data(), out.size(), size);
    out.resize(result == PackResult::Done ? size : 0);
    return out;
}

TEST(Pack, EachPackingUnpacksToWhatWasPackedAndIsTheSameEveryTime) {
    const std::vector<unsigned char> plain = sampleBytes(9000);
    for (const Packing packing : packings) {
        PackResult result = PackResult::Failed;
        const std::vector<unsigned char> once = packed(packing, plain, result);
        if (result == PackResult::NoLibrary) {
            GTEST_SKIP() << libraryOf(packing) << " is not installed";
        }
        ASSERT_EQ(result, PackResult::Done) << packingName(packing);
        EXPECT_EQ(packingOf(once.data(), once.size()), packing);
        EXPECT_LT(once.size(), plain.size()) << packingName(packing);
        EXPECT_EQ(packed(packing, plain, result), once) << packingName(packing);
        std::vector<unsigned char> back(plain.size());
        std::size_t size = 0;
        std::size_t ignored = 0;
        EXPECT_EQ(
            unpack(packing, once.data(), once.size(), back.data(), back.size(), size, ignored),
            UnpackResult::Done);
        EXPECT_EQ(size, plain.size());
        EXPECT_EQ(ignored, 0U) << packingName(packing);
        EXPECT_EQ(back, plain) << packingName(packing);
    }
}

TEST(Pack, DataThatPacksToMoreThanTheRoomIsTooBigAndNothingPastTheRoomIsWritten) {
    const std::vector<unsigned char> plain = sampleBytes(9000);
    for (const Packing packing : {Packing::Bzip2, Packing::Xz, Packing::Zstd}) {
        PackResult result = PackResult::Failed;
        const std::vector<unsigned char> whole = packed(packing, plain, result);
        if (result == PackResult::NoLibrary) {
            GTEST_SKIP() << libraryOf(packing) << " is not installed";
        }
        ASSERT_EQ(result, PackResult::Done);
        // room to spare (zstd asks for a little more while it packs), then one byte less
        // than it packs to, with a guard byte after the room
        for (const std::size_t room : {whole.size() + 64, whole.size() - 1}) {
            std::vector<unsigned char> out(room + 1, 0xA5);
            std::size_t size = 0;
            const PackResult got =
                pack(packing, plain.data(), plain.size(), out.data(), room, size);
            EXPECT_EQ(got, room > whole.size() ? PackResult::Done : PackResult::TooBig)
                << packingName(packing) << " in " << room;
            EXPECT_EQ(out[room], 0xA5) << packingName(packing);
            EXPECT_LE(size, room);
        }
    }
    // gzip is given its bound, or nothing
    std::vector<unsigned char> out(gzipBound(plain.size()));
    std::size_t size = 0;
    EXPECT_EQ(pack(Packing::Gzip, plain.data(), plain.size(), out.data(), out.size() - 1, size),
              PackResult::TooBig);
}

TEST(Pack, APackingIsAskedForByTheNamesEnding) {
    const struct {
        const char* name;
        Packing packing;
    } cases[] = {{"a.psf.gz", Packing::Gzip},
                 {"a.psf.bz2", Packing::Bzip2},
                 {"a.psf.xz", Packing::Xz},
                 {"a.psf.zst", Packing::Zstd},
                 {".xz", Packing::Xz},
                 {"a.psf", Packing::None},
                 {"a.psf.gz.psf", Packing::None},
                 {"a.xz.psf", Packing::None},
                 {"a.psf.XZ", Packing::None},
                 {"a.psf.zstd", Packing::None},
                 {"a.psfgz", Packing::None},
                 {"", Packing::None},
                 {"z", Packing::None}};
    for (const auto& example : cases) {
        EXPECT_EQ(packingOfName(example.name), example.packing) << example.name;
    }
}

} // namespace
} // namespace cellfit
