#include "unpack/unpack.h"

#include <gtest/gtest.h>

#include <string>

namespace cellfit {
namespace {

TEST(PackingOf, TellsEachPackingByItsMagicAlone) {
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        Packing packing;
    } cases[] = {
        {"\x1F\x8B"s, Packing::Gzip},
        {"\x1F\x8B\x08\0\0\0\0\0\0\x03"s, Packing::Gzip},
        {"\x1F"s, Packing::None},
        {"\x8B\x1F"s, Packing::None},
        {"BZh1"s, Packing::Bzip2},
        {"BZh9"s, Packing::Bzip2},
        {"BZh0"s, Packing::None}, // the block size is 1 to 9
        {"BZh:"s, Packing::None},
        {"BZh"s, Packing::None},
        {"\xFD"
         "7zXZ\0"s,
         Packing::Xz},
        {"\xFD"
         "7zXZ"s,
         Packing::None},
        {"\xFD"
         "7zXY\0"s,
         Packing::None},
        {"\x28\xB5\x2F\xFD"s, Packing::Zstd},
        {"\x28\xB5\x2F"s, Packing::None},
        // skippable frames, 0x184D2A50 to 0x184D2A5F, as pzstd begins with
        {"\x50\x2A\x4D\x18"s, Packing::Zstd},
        {"\x5F\x2A\x4D\x18"s, Packing::Zstd},
        {"\x4F\x2A\x4D\x18"s, Packing::None},
        {"\x60\x2A\x4D\x18"s, Packing::None},
        {"\x50\x2A\x4D"s, Packing::None},
        {""s, Packing::None},
        {"\x36\x04\x02\x10"s, Packing::None}, // a PSF1 font
    };
    for (const auto& each : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(each.bytes.data()); // NOLINT
        EXPECT_EQ(packingOf(bytes, each.bytes.size()), each.packing)
            << testing::PrintToString(each.bytes);
    }
}

TEST(PackingOfName, TellsThePackingAnOutfilesNameAsksFor) {
    const struct {
        const char* name;
        Packing packing;
    } cases[] = {
        {"font.psf.gz", Packing::Gzip},
        {"font.psf.bz2", Packing::Bzip2},
        {"font.psf.xz", Packing::Xz},
        {"font.psf.zst", Packing::Zstd},
        {".gz", Packing::Gzip},
        {"font.psf", Packing::None},
        {"font.GZ", Packing::None},
        {"font.gz.psf", Packing::None},
        {"gz", Packing::None},
        {"font.zstd", Packing::None},
        {"", Packing::None},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(packingOfName(each.name), each.packing) << each.name;
    }
}

TEST(PackingName, NamesEachPackingAndTheLibraryThatUnpacksIt) {
    const struct {
        Packing packing;
        const char* name;
        const char* library;
    } cases[] = {{Packing::None, "plain", ""},
                 {Packing::Gzip, "gzip", "libz.so.1"},
                 {Packing::Bzip2, "bzip2", "libbz2.so.1.0"},
                 {Packing::Xz, "xz", "liblzma.so.5"},
                 {Packing::Zstd, "zstd", "libzstd.so.1"}};
    for (const auto& each : cases) {
        EXPECT_STREQ(packingName(each.packing), each.name);
        EXPECT_STREQ(libraryOf(each.packing), each.library);
    }
}

} // namespace
} // namespace cellfit
