#include "unpack/unpack.h"

#include <gtest/gtest.h>

#include <fstream>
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

// The bash completion names a font as setfont finds it, without the ending of any packing:
// its list is the table's, in the table's order.
TEST(PackingEnding, TheCompletionTakesOffEveryPackingsEndingAndNoOther) {
    std::ifstream completion(CELLFIT_COMPLETION);
    ASSERT_TRUE(completion) << CELLFIT_COMPLETION;
    const std::string assignment = "_cellfit_packed_endings=";
    std::string listed;
    for (std::string line; std::getline(completion, line);) {
        if (line.rfind(assignment, 0) == 0) {
            ASSERT_TRUE(listed.empty()) << "listed twice";
            listed = line.substr(assignment.size());
        }
    }
    std::string endings;
    for (std::size_t packing = 0; packing < packingCount; ++packing) {
        const std::string ending = packingEnding(static_cast<Packing>(packing));
        if (!ending.empty()) {
            endings += (endings.empty() ? "" : " ") + ending;
        }
    }
    EXPECT_EQ(listed, '"' + endings + '"');
    EXPECT_STREQ(packingEnding(Packing::None), "");
}

} // namespace
} // namespace cellfit
