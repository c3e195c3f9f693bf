#include "psf/psf_font.h"

#include "psf/line_drawing.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace cellfit {
namespace {

// The fixtures that tests/psffont.py makes, with what each must read as: where the build
// made them, or where PSF_FIXTURES says.
std::string fixtureDirectory() {
    const char* directory = std::getenv("PSF_FIXTURES");
    return directory == nullptr ? CELLFIT_PSF_FIXTURES : directory;
}

// A file that cannot be opened gives an empty vector, not an error; the checks on its bytes have
// to notice.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Fixture {
    std::string name;
    std::string verdict; // "ok" or "bad"
    std::string reason;  // for "bad"
    int version = 0, glyphs = 0, width = 0, height = 0, table = 0;
};

// One fixture a line, its fields parted by tabs: name, verdict, then five numbers for "ok"
// (version, glyphs, width, height, table as 1 or 0) or the reason for anything else.
std::vector<Fixture> manifest() {
    std::vector<Fixture> fixtures;
    std::ifstream file(fixtureDirectory() + "/manifest.tsv");
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        Fixture fixture;
        std::getline(fields, fixture.name, '\t');
        std::getline(fields, fixture.verdict, '\t');
        if (fixture.verdict == "ok") {
            fields >> fixture.version >> fixture.glyphs >> fixture.width >> fixture.height >>
                fixture.table;
        } else {
            // Read to the end of the line, since a reason holds spaces that >> would stop at.
            std::getline(fields, fixture.reason);
        }
        fixtures.push_back(fixture);
    }
    return fixtures;
}

TEST(Psf, EveryFixtureReadsAsItShould) {
    const std::vector<Fixture> fixtures = manifest();
    ASSERT_GE(fixtures.size(), 20U) << "no fixtures in " << fixtureDirectory()
                                    << ": python3 tests/psffont.py make DIR makes them";
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const std::vector<unsigned char> bytes =
            readBytes(fixtureDirectory() + "/" + fixture.name + ".psf");
        PsfFont font{};
        const PsfProblem problem = readPsf(bytes.data(), bytes.size(), font);
        if (fixture.verdict == "bad") {
            EXPECT_NE(problem, PsfProblem::None);
            EXPECT_EQ(psfProblemReason(problem), fixture.reason);
            continue;
        }
        ASSERT_EQ(problem, PsfProblem::None) << psfProblemReason(problem);
        EXPECT_EQ(font.version == PsfVersion::Psf1 ? 1 : 2, fixture.version);
        EXPECT_EQ(font.glyphs, static_cast<std::size_t>(fixture.glyphs));
        EXPECT_EQ(font.width, static_cast<std::size_t>(fixture.width));
        EXPECT_EQ(font.height, static_cast<std::size_t>(fixture.height));
        EXPECT_EQ(font.hasTable, fixture.table == 1);
    }
}

TEST(Psf, WritesEachFontAtANewHeightAsTheOracleDoes) {
    const std::vector<Fixture> fixtures = manifest();
    ASSERT_FALSE(fixtures.empty()) << "no fixtures in " << fixtureDirectory();
    for (const Fixture& fixture : fixtures) {
        if (fixture.verdict != "ok") {
            continue;
        }
        const std::vector<unsigned char> bytes =
            readBytes(fixtureDirectory() + "/" + fixture.name + ".psf");
        PsfFont font{};
        ASSERT_EQ(readPsf(bytes.data(), bytes.size(), font), PsfProblem::None) << fixture.name;
        for (const std::size_t height : {4U, 14U, 32U}) {
            SCOPED_TRACE(fixture.name + " at " + std::to_string(height));
            const std::vector<unsigned char> expected =
                readBytes(fixtureDirectory() + "/" + fixture.name + ".at" + std::to_string(height));
            ASSERT_EQ(psfBytes(font, height), expected.size());
            // One byte more than the font needs, as a guard: if it no longer holds 0xA5, something
            // wrote past the end.
            std::vector<unsigned char> written(expected.size() + 1, 0xA5);
            // Order matters: writePsf lays down the cut or blank-padded glyphs, and
            // extendLineDrawing then draws over the added lines in place.
            writePsf(font, height, 0, written.data());
            (void)extendLineDrawing(font, drawingLayoutOf(font), height, 0,
                                    written.data() + font.headerBytes);
            EXPECT_EQ(written.back(), 0xA5) << "wrote past the font";
            // The guard goes before the comparison, which would otherwise fail on length alone.
            written.pop_back();
            EXPECT_EQ(written, expected);
        }
    }
}

// Two or four bytes are enough for hasPsfMagic, though readPsf would call them a truncated header.
// A wrong second byte, or a PSF2 magic cut to three bytes, is not enough.
TEST(Psf, MagicAloneTellsAPsfFont) {
    const unsigned char psf1[] = {0x36, 0x04};
    const unsigned char psf2[] = {0x72, 0xb5, 0x4a, 0x86};
    const unsigned char other[] = {0x36, 0x05, 0x00, 0x10};
    EXPECT_TRUE(hasPsfMagic(psf1, sizeof psf1));
    EXPECT_TRUE(hasPsfMagic(psf2, sizeof psf2));
    EXPECT_FALSE(hasPsfMagic(other, sizeof other));
    EXPECT_FALSE(hasPsfMagic(psf2, 3));
}

} // namespace
} // namespace cellfit
