// What must hold for any name shown in a message: what quoteName writes, read back as a
// shell reads a word ('...', $'...' with its escapes, "...", \' and plain bytes), is the
// name itself, and no byte that prints no character reaches it unescaped; where the room
// given is too small, it is the name cut short between two pieces, its quote closed, and
// "..." after it. The names are shown as a UTF-8 locale shows them.
//
// Input: a byte for the room (0 for all a path may take), then the name up to a NUL byte.
#include "fuzz/check.h"
#include "quote/quoted_name.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using harness::check;

namespace {

// The value of the escape after the backslash at `at`, which is moved past it.
char unescaped(const std::string& text, std::size_t& at) {
    static constexpr char named[] = "abtnvfr";
    const char* letter = std::strchr(named, text.at(at));
    if (letter != nullptr && *letter != '\0') {
        ++at;
        return static_cast<char>('\a' + (letter - named));
    }
    int value = 0;
    for (int digit = 0; digit < 3; ++digit, ++at) {
        const char c = text.at(at);
        check(c >= '0' && c <= '7', "an escape is a C escape or three octal digits");
        value = value * 8 + (c - '0');
    }
    return static_cast<char>(value);
}

// The word `text` as a shell reads it; `closed` false where a quote is left open.
std::string wordOf(const std::string& text, bool& closed) {
    std::string word;
    closed = true;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == '\'') {
            const std::size_t end = text.find('\'', at);
            closed = closed && end != std::string::npos;
            word += text.substr(at, end - at);
            at = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '"') {
            const std::size_t end = text.find('"', at);
            closed = closed && end != std::string::npos;
            const std::string inside = text.substr(at, end - at);
            check(inside.find_first_of("$`\\!") == std::string::npos,
                  "nothing in double quotes that they would expand");
            word += inside;
            at = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '$' && at < text.size() && text[at] == '\'') {
            for (++at; at < text.size() && text[at] != '\'';) {
                if (text[at] == '\\') {
                    ++at;
                    word += unescaped(text, at);
                } else {
                    word += text[at++];
                }
            }
            closed = closed && at < text.size();
            ++at;
        } else if (c == '\\') {
            word += text.at(at++);
        } else {
            check(std::strchr(" \t\n|&;<>()$`\"'*?[=", c) == nullptr, "a plain byte");
            word += c;
        }
    }
    return word;
}

const bool utf8Locale = setenv("LC_ALL", "C.UTF-8", 1) == 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || !utf8Locale) {
        return 0;
    }
    const std::size_t room = data[0] == 0 ? cellfit::quotedNameBytes : 8 + data[0];
    const char* bytes = reinterpret_cast<const char*>(data + 1); // NOLINT: its bytes
    const std::string name(bytes, strnlen(bytes, size - 1));
    static char text[cellfit::quotedNameBytes];
    cellfit::quoteName(name.c_str(), text, room);
    const std::string shown(text);
    check(shown.size() < room, "within the room");
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        check(byte >= 0x20 && byte != 0x7F, "no control unescaped");
    }
    bool closed = false;
    const std::string whole = wordOf(shown, closed);
    const bool cut = !closed || whole != name;
    if (cut) {
        check(shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0,
              "a cut is marked");
        const std::string word = wordOf(shown.substr(0, shown.size() - 3), closed);
        check(closed, "a cut closes its quote");
        check(word.size() < name.size() && name.compare(0, word.size(), word) == 0,
              "a cut name is the name's start");
    }
    if (room == cellfit::quotedNameBytes && name.size() < PATH_MAX) {
        check(!cut, "a path's length shown whole");
    }
    // shown as typed only where it needs no quotes, and then it is itself
    if (!cellfit::hasUnprintable(name.c_str())) {
        char plain[cellfit::quotedNameBytes];
        check(cellfit::printableName(name.c_str(), plain, sizeof plain) == name.c_str(),
              "a printable name as typed");
    }
    return 0;
}
