#include "unpack/unpack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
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

std::vector<unsigned char> packed(Packing packing, const std::vector<unsigned char>& plain,
                                  PackResult& result) {
    std::vector<unsigned char> out(gzipBound(plain.size()) + 1024);
    std::size_t size = 0;
    result = pack(packing, plain.data(), plain.size(), out.data(), out.size(), size);
    out.resize(result == PackResult::Done ? size : 0);
    return out;
}

bool requireAll() {
    const char* require = std::getenv("CELLFIT_REQUIRE_ALL");
    return require != nullptr && std::strcmp(require, "1") == 0;
}

// Every packing, each case of its own, skipped alone where its library is missing (failed,
// where CELLFIT_REQUIRE_ALL=1 asks that every case run).
class EachPacking : public testing::TestWithParam<Packing> {
  protected:
    void SetUp() override {
        PackResult result = PackResult::Failed;
        (void)packed(GetParam(), sampleBytes(16), result);
        if (result == PackResult::NoLibrary) {
            if (requireAll()) {
                FAIL() << libraryOf(GetParam()) << " is needed with CELLFIT_REQUIRE_ALL=1";
            }
            GTEST_SKIP() << libraryOf(GetParam()) << " is not installed";
        }
    }
};

} // namespace

// How a packing is shown in a failure's message.
void PrintTo(Packing packing, std::ostream* out) {
    *out << packingName(packing);
}

namespace {

std::vector<Packing> everyPacking() {
    std::vector<Packing> packings;
    for (std::size_t packing = 1; packing < packingCount; ++packing) {
        packings.push_back(static_cast<Packing>(packing));
    }
    return packings;
}

INSTANTIATE_TEST_SUITE_P(Packings, EachPacking, testing::ValuesIn(everyPacking()),
                         [](const testing::TestParamInfo<Packing>& info) {
                             return std::string(packingName(info.param));
                         });

TEST_P(EachPacking, UnpacksToWhatWasPackedAndIsTheSameEveryTime) {
    const Packing packing = GetParam();
    const std::vector<unsigned char> plain = sampleBytes(9000);
    PackResult result = PackResult::Failed;
    const std::vector<unsigned char> once = packed(packing, plain, result);
    ASSERT_EQ(result, PackResult::Done);
    EXPECT_EQ(packingOf(once.data(), once.size()), packing);
    EXPECT_LT(once.size(), plain.size());
    EXPECT_EQ(packed(packing, plain, result), once);
    std::vector<unsigned char> back(plain.size());
    std::size_t size = 0;
    std::size_t ignored = 0;
    EXPECT_EQ(unpack(packing, once.data(), once.size(), back.data(), back.size(), size, ignored),
              UnpackResult::Done);
    EXPECT_EQ(size, plain.size());
    EXPECT_EQ(ignored, 0U);
    EXPECT_EQ(back, plain);
}

TEST_P(EachPacking, DataThatPacksToMoreThanTheRoomIsTooBigAndNothingPastTheRoomIsWritten) {
    const Packing packing = GetParam();
    const std::vector<unsigned char> plain = sampleBytes(9000);
    PackResult result = PackResult::Failed;
    const std::vector<unsigned char> whole = packed(packing, plain, result);
    ASSERT_EQ(result, PackResult::Done);
    // room to spare (zstd asks for a little more while it packs; gzip is given its bound, or
    // nothing), then one byte less, with a guard byte after the room
    const bool gzip = packing == Packing::Gzip;
    const std::size_t enough = gzip ? gzipBound(plain.size()) : whole.size() + 64;
    const std::size_t tooLittle = gzip ? gzipBound(plain.size()) - 1 : whole.size() - 1;
    for (const std::size_t room : {enough, tooLittle}) {
        std::vector<unsigned char> out(room + 1, 0xA5);
        std::size_t size = 0;
        const PackResult got = pack(packing, plain.data(), plain.size(), out.data(), room, size);
        EXPECT_EQ(got, room == enough ? PackResult::Done : PackResult::TooBig) << "in " << room;
        EXPECT_EQ(out[room], 0xA5) << "in " << room;
        EXPECT_LE(size, room);
    }
}

// What messages call a packing is what its own tool is called: the tool by that name
// unpacks what pack() makes.
TEST_P(EachPacking, IsNamedAsItsOwnToolWhichUnpacksWhatItPacks) {
    const Packing packing = GetParam();
    const std::string tool = packingName(packing);
    if (std::system(("command -v " + tool + " >/dev/null").c_str()) != 0) {
        if (requireAll()) {
            FAIL() << tool << " is needed with CELLFIT_REQUIRE_ALL=1";
        }
        GTEST_SKIP() << tool << " is not installed";
    }
    const std::vector<unsigned char> plain = sampleBytes(9000);
    PackResult result = PackResult::Failed;
    const std::vector<unsigned char> once = packed(packing, plain, result);
    ASSERT_EQ(result, PackResult::Done);
    const char* directory = std::getenv("TMPDIR");
    std::string path = std::string(directory != nullptr ? directory : "/tmp") + "/packed-XXXXXX";
    const int handle = mkstemp(path.data());
    ASSERT_TRUE(handle >= 0 && close(handle) == 0) << path;
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(once.data()), // NOLINT: bytes as chars
                   static_cast<std::streamsize>(once.size()));
        ASSERT_TRUE(file.flush()) << path;
    }
    std::FILE* output = popen((tool + " -dc <'" + path + "'").c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::vector<unsigned char> back(plain.size() + 1);
    back.resize(std::fread(back.data(), 1, back.size(), output));
    EXPECT_EQ(pclose(output), 0) << tool;
    (void)unlink(path.c_str());
    EXPECT_EQ(back, plain) << tool;
}

// Whether libraryOf names a library loaded once `packing`'s data has been unpacked.
bool libraryLoadedOnceUnpacked(Packing packing) {
    const std::vector<unsigned char> plain = sampleBytes(9000);
    PackResult result = PackResult::Failed;
    const std::vector<unsigned char> once = packed(packing, plain, result);
    std::vector<unsigned char> back(plain.size());
    std::size_t size = 0;
    std::size_t ignored = 0;
    if (unpack(packing, once.data(), once.size(), back.data(), back.size(), size, ignored) !=
        UnpackResult::Done) {
        return false;
    }
    void* library = dlopen(libraryOf(packing), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    (void)dlclose(library);
    return true;
}

// The library a message names for a packing is the one that unpacks it: in a process of its
// own (the test program started afresh), which has loaded no other packing's library,
// it is loaded once the data has been unpacked. Under an emulator, which cannot start the
// program afresh, the process is this one, which ctest runs for this case alone.
TEST_P(EachPacking, TheLibraryNamedIsTheOneItIsUnpackedBy) {
    if (std::getenv("CELLFIT_TEST_EMULATED") != nullptr) {
        EXPECT_TRUE(libraryLoadedOnceUnpacked(GetParam()))
            << libraryOf(GetParam()) << " is not loaded once its data is unpacked";
        return;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(libraryLoadedOnceUnpacked(GetParam()) ? 0 : 1),
                testing::ExitedWithCode(0), "")
        << libraryOf(GetParam()) << " is not loaded once its data is unpacked";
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
