#include "quote/quoted_name.h"

#include "utf8/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace cellfit {
namespace {

// C1 controls, the two separators and the noncharacters: well-formed, yet no character a
// UTF-8 locale prints.
bool isUnprintableCode(std::uint32_t code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFEU) == 0xFFFEU;
}

// A byte that the shell takes as itself anywhere in a word.
bool isPlainAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("#%+,-./:@]_{}~", c) != nullptr);
}

bool needsNoQuotes(const char* name) {
    if (*name == '\0' || *name == '~' || *name == '#') {
        return false; // nothing, or what the shell would take for a home or a comment
    }
    const char* at = name;
    while (*at != '\0') {
        const std::size_t length = printableLength(at);
        if (length == 0 || (length == 1 && !isPlainAscii(static_cast<unsigned char>(*at)))) {
            return false;
        }
        at += length;
    }
    return true;
}

// Whether double quotes show it whole, as coreutils chooses them: a single quote in it,
// nothing they would expand, nothing to escape, and none of the characters that coreutils
// keeps in single quotes.
bool suitsDoubleQuotes(const char* name) {
    bool single = false;
    for (const char* at = name; *at != '\0'; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        // '#' and '~' are taken as themselves but where they begin a word
        if (std::strchr("\"$`\\!&()*;<=>?[^{|}", c) != nullptr ||
            (at != name && (c == '#' || c == '~'))) {
            return false;
        }
        single = single || c == '\'';
    }
    return single && !hasUnprintable(name);
}

// Appends to `text` whole pieces while they fit; once one does not, nothing more.
struct Writer {
    char* text;
    std::size_t room;
    std::size_t used;
    bool full;
    void put(const char* more, std::size_t length) {
        if (full || used + length >= room) {
            full = true;
            return;
        }
        std::memcpy(text + used, more, length);
        used += length;
        text[used] = '\0';
    }
    void put(const char* more) {
        put(more, std::strlen(more));
    }
    // a name that is printable throughout, a character at a time
    void putPrintable(const char* name) {
        const char* at = name;
        while (*at != '\0') {
            const std::size_t length = printableLength(at);
            put(at, length);
            at += length;
        }
    }
};

// The escape of one byte within $'...', as coreutils writes it: a C escape where there is
// one, else three octal digits.
void putEscape(unsigned char c, Writer& out) {
    static constexpr char named[] = "abtnvfr";
    char escape[8];
    if (c >= '\a' && c <= '\r') {
        (void)std::snprintf(escape, sizeof escape, "\\%c", named[c - '\a']);
    } else {
        (void)std::snprintf(escape, sizeof escape, "\\%03o", c);
    }
    out.put(escape);
}

// Where single quoting stands between the pieces: within '...', within $'...', or between
// the two.
enum class Quoting : unsigned char { Quoted, Escaping, Between };

// In single quotes; a single quote as '\'', and a run of bytes to escape as $'\n\033'
// between closed quotes, as coreutils writes them.
void putSingleQuoted(const char* name, Writer& out) {
    out.put("'");
    Quoting state = Quoting::Quoted;
    const char* at = name;
    while (*at != '\0') {
        const std::size_t length = printableLength(at);
        if (length == 0) {
            out.put(state == Quoting::Quoted ? "'$'" : state == Quoting::Between ? "$'" : "");
            putEscape(static_cast<unsigned char>(*at), out);
            state = Quoting::Escaping;
            ++at;
            continue;
        }
        if (state == Quoting::Escaping) {
            out.put("'");
            state = Quoting::Between;
        }
        if (*at == '\'') {
            out.put(state == Quoting::Quoted ? "'\\''" : "\\''");
        } else {
            out.put(state == Quoting::Between ? "'" : "");
            out.put(at, length);
        }
        state = Quoting::Quoted;
        at += length;
    }
    if (state != Quoting::Between) {
        out.put("'");
    }
}

} // namespace

std::size_t printableLength(const char* at) {
    const auto first = static_cast<unsigned char>(*at);
    if (first < 0x80) {
        return first >= 0x20 && first < 0x7F ? 1 : 0;
    }
    const Utf8Character read = readStrictCharacter(reinterpret_cast<const unsigned char*>(at));
    return read.valid && !isUnprintableCode(read.code) ? read.length : 0;
}

bool hasUnprintable(const char* name) {
    const char* at = name;
    while (*at != '\0') {
        const std::size_t length = printableLength(at);
        if (length == 0) {
            return true;
        }
        at += length;
    }
    return false;
}

void quoteName(const char* name, char* text, std::size_t room) {
    Writer out{text, room, 0, false};
    text[0] = '\0';
    if (needsNoQuotes(name)) {
        out.putPrintable(name);
    } else if (suitsDoubleQuotes(name)) {
        out.put("\"");
        out.putPrintable(name);
        out.put("\"");
    } else {
        putSingleQuoted(name, out);
    }
}

const char* printableName(const char* name, char* text, std::size_t room) {
    if (!hasUnprintable(name)) {
        return name;
    }
    quoteName(name, text, room);
    return text;
}

} // namespace cellfit
