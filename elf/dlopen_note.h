// The ELF note by which a program declares the libraries it may dlopen, as systemd's
// ELF_DLOPEN_METADATA does: packagers' tools read it to list them among its dependencies.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cellfit {

constexpr std::uint32_t noteAligned(std::size_t size) {
    return static_cast<std::uint32_t>((size + 3) / 4 * 4);
}

template <std::size_t JsonSize> struct DlopenNote {
    std::uint32_t nameSize;
    std::uint32_t descriptionSize;
    std::uint32_t type;
    // cppcheck-suppress unusedStructMember ; the note's owner, read by readelf and packagers
    char name[4];
    char description[noteAligned(JsonSize)];
};

// The note for `json`, the libraries' list, to be placed in section ".note.dlopen":
//   [[gnu::section(".note.dlopen"), gnu::used]] alignas(4) const auto note = dlopenNote(...);
template <std::size_t JsonSize>
constexpr DlopenNote<JsonSize> dlopenNote(const char (&json)[JsonSize]) {
    constexpr std::uint32_t fdoDlopenType = 0x407c0c0a;
    DlopenNote<JsonSize> note{4, noteAligned(JsonSize), fdoDlopenType, {'F', 'D', 'O', '\0'}, {}};
    for (std::size_t i = 0; i < JsonSize; ++i) {
        note.description[i] = json[i];
    }
    return note;
}

} // namespace cellfit
