#include "companion/quoted_name.h"

#include <cstdio>
#include <cstring>

namespace cellfit {
namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// A byte that the shell takes as itself anywhere in a word; bytes of 0x80 and up are
// taken to be UTF-8 text.
bool isPlain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("#%+,-./:@]_{}~", c) != nullptr || c >= 0x80;
}

bool needsNoQuotes(const char* name) {
    if (*name == '\0' || *name == '~' || *name == '#') {
        return false; // nothing, or what the shell would take for a home or a comment
    }
    for (const char* at = name; *at != '\0'; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (!isPlain(c)) {
            return false;
        }
    }
    return true;
}

// Whether double quotes show it whole: a single quote in it, nothing they would expand.
bool suitsDoubleQuotes(const char* name) {
    bool single = false;
    for (const char* at = name; *at != '\0'; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (isControl(c) || std::strchr("\"$`\\!", c) != nullptr) {
            return false;
        }
        single = single || c == '\'';
    }
    return single;
}

// Appends to `text` what fits of `more`.
struct Writer {
    char* text;
    std::size_t room;
    std::size_t used;
    void put(const char* more) {
        const int length = std::snprintf(text + used, room - used, "%s", more);
        used += length < 0 ? 0 : static_cast<std::size_t>(length);
        used = used < room ? used : room - 1;
    }
    void put(char c) {
        const char one[2] = {c, '\0'};
        put(one);
    }
};

// In single quotes; a single quote as '\'', a control character as $'\n' or $'\033'
// between closed quotes, as coreutils writes them.
void putSingleQuoted(const char* name, Writer& out) {
    out.put('\'');
    bool open = true; // '' before a control character that comes first
    for (const char* at = name; *at != '\0'; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (isControl(c)) {
            out.put(open ? "'$'" : "$'");
            char escaped[8];
            const char* named =
                c == '\n' ? "\\n" : (c == '\t' ? "\\t" : (c == '\r' ? "\\r" : nullptr));
            if (named == nullptr) {
                (void)std::snprintf(escaped, sizeof escaped, "\\%03o", c);
                named = escaped;
            }
            out.put(named);
            out.put('\'');
            open = false;
            continue;
        }
        if (!open) {
            out.put('\'');
            open = true;
        }
        if (c == '\'') {
            out.put("'\\''");
        } else {
            out.put(static_cast<char>(c));
        }
    }
    if (open) {
        out.put('\'');
    }
}

} // namespace

void quoteName(const char* name, char* text, std::size_t room) {
    Writer out{text, room, 0};
    text[0] = '\0';
    if (needsNoQuotes(name)) {
        out.put(name);
    } else if (suitsDoubleQuotes(name)) {
        out.put('"');
        out.put(name);
        out.put('"');
    } else {
        putSingleQuoted(name, out);
    }
}

} // namespace cellfit
