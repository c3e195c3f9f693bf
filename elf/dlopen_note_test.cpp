#include "elf/dlopen_note.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace cellfit {
namespace {

constexpr DlopenLibrary one[] = {{"gzip", "Read gzip data", "recommended", "libz.so.1"}};
constexpr DlopenLibrary two[] = {{"bzip2", "Read bzip2 data", "recommended", "libbz2.so.1.0"},
                                 {"xz", "Read xz data", "suggested", "liblzma.so.5"}};
constexpr auto oneNote = dlopenNote<one>();
constexpr auto twoNote = dlopenNote<two>();

// The note's JSON, up to its NUL, and what follows the NUL to the end of its room.
template <typename Note> std::string jsonOf(const Note& note) {
    return std::string(note.description, strnlen(note.description, sizeof note.description));
}
template <typename Note> std::string paddingOf(const Note& note) {
    const std::size_t json = jsonOf(note).size();
    return std::string(note.description + json, sizeof note.description - json);
}

TEST(DlopenNote, JsonIsBuiltFromEachLibrarysFieldsInOrder) {
    EXPECT_EQ(jsonOf(oneNote), R"([{"feature":"gzip","description":"Read gzip data",)"
                               R"("priority":"recommended","soname":["libz.so.1"]}])");
    EXPECT_EQ(jsonOf(twoNote), R"([{"feature":"bzip2","description":"Read bzip2 data",)"
                               R"("priority":"recommended","soname":["libbz2.so.1.0"]},)"
                               R"({"feature":"xz","description":"Read xz data",)"
                               R"("priority":"suggested","soname":["liblzma.so.5"]}])");
}

TEST(DlopenNote, HeaderIsTheFreedesktopNotesAndTheJsonEndsInNulsToAWord) {
    struct Case {
        std::uint32_t nameSize, descriptionSize, type;
        const char* name;
        std::string json, padding;
    };
    const Case cases[] = {{oneNote.nameSize, oneNote.descriptionSize, oneNote.type, oneNote.name,
                           jsonOf(oneNote), paddingOf(oneNote)},
                          {twoNote.nameSize, twoNote.descriptionSize, twoNote.type, twoNote.name,
                           jsonOf(twoNote), paddingOf(twoNote)}};
    for (const Case& note : cases) {
        EXPECT_EQ(note.nameSize, 4U);
        EXPECT_EQ(std::string(note.name, 4), std::string("FDO\0", 4));
        EXPECT_EQ(note.type, 0x407c0c0aU);
        // the JSON, its NUL, and NULs up to a multiple of four
        EXPECT_EQ(note.descriptionSize, (note.json.size() + 1 + 3) / 4 * 4) << note.json;
        EXPECT_EQ(note.padding, std::string(note.descriptionSize - note.json.size(), '\0'));
    }
    EXPECT_EQ(sizeof oneNote, 16 + oneNote.descriptionSize);
}

TEST(DlopenNote, OnlyTextThatStandsInJsonsQuotesAsItIsIsPlain) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {{"Read and write xz-packed fonts", true},
                 {"", true},
                 {"a \"b\"", false},
                 {"a\\b", false},
                 {"a\nb", false},
                 {"\x1f", false}};
    for (const auto& text : cases) {
        EXPECT_EQ(dlopen_json::plain(text.text), text.plain) << text.text;
    }
}

} // namespace
} // namespace cellfit
