#include "psf/setupcon_name.h"

#include <gtest/gtest.h>

#include <string>

namespace cellfit {
namespace {

// "STEM WxH" for a name read as setupcon names fonts, "no" for any other.
std::string read(const char* fileName) {
    SetupconName name{};
    if (!readSetupconName(fileName, name)) {
        return "no";
    }
    return std::string(fileName, name.stemLength) + " " + std::to_string(name.width) + "x" +
           std::to_string(name.height);
}

TEST(SetupconName, HeightAloneIs8WideAndHeightXWidthIsBoth) {
    EXPECT_EQ(read("Lat15-Terminus16.psf.gz"), "Lat15-Terminus 8x16");
    EXPECT_EQ(read("Uni3-TerminusBold32x16.psf.gz"), "Uni3-TerminusBold 16x32");
    EXPECT_EQ(read("Lat15-Terminus12x6.psf"), "Lat15-Terminus 6x12");
    EXPECT_EQ(read("Lat2-TerminusBoldVGA14.psfu.zst"), "Lat2-TerminusBoldVGA 8x14");
    EXPECT_EQ(read("Lat15-Terminus32x16"), "Lat15-Terminus 16x32");
    EXPECT_EQ(read("CyrAsia-Fixed18.psf.xz"), "CyrAsia-Fixed 8x18");
    EXPECT_EQ(read("Lat15-Facex16.psf.gz"), "Lat15-Facex 8x16");
}

TEST(SetupconName, OtherNamesAreNone) {
    for (const char* name : {"default8x16.psf.gz", "Lat15-16.psf.gz", "-Terminus16.psf",
                             "Lat15-Terminus.psf.gz", "Lat15-Terminus016.psf", "Lat15-Terminus1000",
                             "Lat15-Terminus16.txt", "Lat15-Terminus32x.psf", "", "16"}) {
        EXPECT_EQ(read(name), "no") << name;
    }
}

} // namespace
} // namespace cellfit
