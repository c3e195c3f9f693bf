// The ELF note by which a program declares the libraries it may dlopen, as systemd's
// ELF_DLOPEN_METADATA does: packagers' tools read it to list them among its dependencies.
// Each library is written once, as its fields, and the note's JSON is built from them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace cellfit {

// A library a program opens on demand, as the note names it.
struct DlopenLibrary {
    const char* feature;     // what it is for, one word
    const char* description; // the same, for a person
    const char* priority;    // "required", "recommended" or "suggested"
    const char* soname;      // what it is opened by
};

constexpr std::uint32_t noteAligned(std::size_t size) {
    return static_cast<std::uint32_t>((size + 3) / 4 * 4);
}

namespace dlopen_json {

// Appends `text` at `at` in `out` (which may be null, to count), and gives where it ends.
constexpr std::size_t put(char* out, std::size_t at, const char* text) {
    for (; *text != '\0'; ++text, ++at) {
        if (out != nullptr) {
            out[at] = *text;
        }
    }
    return at;
}

// True when `text` can stand between JSON's quotes as it is: no quote, backslash or
// control character.
constexpr bool plain(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text == '"' || *text == '\\' || static_cast<unsigned char>(*text) < 0x20) {
            return false;
        }
    }
    return true;
}

// The JSON of `libraries`, an array of DlopenLibrary, into `out` (or counted, where it is
// null), without its NUL:
// [{"feature":"…","description":"…","priority":"…","soname":["…"]},…]
template <typename Libraries> constexpr std::size_t write(const Libraries& libraries, char* out) {
    std::size_t at = put(out, 0, "[");
    for (std::size_t i = 0; i < std::size(libraries); ++i) {
        const DlopenLibrary& library = libraries[i];
        at = put(out, at, i == 0 ? "{\"feature\":\"" : ",{\"feature\":\"");
        at = put(out, at, library.feature);
        at = put(out, at, "\",\"description\":\"");
        at = put(out, at, library.description);
        at = put(out, at, "\",\"priority\":\"");
        at = put(out, at, library.priority);
        at = put(out, at, "\",\"soname\":[\"");
        at = put(out, at, library.soname);
        at = put(out, at, "\"]}");
    }
    return put(out, at, "]");
}

template <typename Libraries> constexpr bool plainLibraries(const Libraries& libraries) {
    return std::all_of(std::begin(libraries), std::end(libraries), [](const DlopenLibrary& each) {
        return plain(each.feature) && plain(each.description) && plain(each.priority) &&
               plain(each.soname);
    });
}

} // namespace dlopen_json

template <std::size_t JsonSize> struct DlopenNote {
    std::uint32_t nameSize;
    std::uint32_t descriptionSize;
    std::uint32_t type;
    // cppcheck-suppress unusedStructMember ; the note's owner, read by readelf and packagers
    char name[4];
    char description[noteAligned(JsonSize)];
};

// The note naming `libraries` (an array, built or written out), its JSON ended by a NUL, to be
// placed in section ".note.dlopen":
//   [[gnu::section(".note.dlopen"), gnu::used]] alignas(4) const auto note =
//       dlopenNote<libraries>();
template <const auto& libraries> constexpr auto dlopenNote() {
    static_assert(dlopen_json::plainLibraries(libraries),
                  "each field stands in JSON's quotes as it is");
    constexpr std::size_t jsonSize = dlopen_json::write(libraries, nullptr) + 1;
    constexpr std::uint32_t fdoDlopenType = 0x407c0c0a;
    DlopenNote<jsonSize> note{4, noteAligned(jsonSize), fdoDlopenType, {'F', 'D', 'O', '\0'}, {}};
    (void)dlopen_json::write(libraries, note.description);
    return note;
}

} // namespace cellfit
