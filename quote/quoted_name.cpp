#include "quote/quoted_name.h"

#include "utf8/utf8.h"

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace cellfit {
namespace {

// How the user's locale reads a byte from 0x80: as part of UTF-8, or each as a character
// of its own that prints or not.
struct HighBytes {
    bool asked;
    bool utf8;
    bool printable[128]; // outside UTF-8: whether 0x80 + i prints as itself
};

// The locale's character set, asked the first time a byte from 0x80 is to be shown, as ls
// asks it: LC_ALL, LC_CTYPE, LANG. The program's own locale is put back to C at once, so
// that nothing else it does reads another. A locale the C library does not have is C.
const HighBytes& highBytes() {
    static HighBytes bytes{};
    if (bytes.asked) {
        return bytes;
    }
    bytes.asked = true;
    if (std::setlocale(LC_CTYPE, "") == nullptr) {
        return bytes;
    }
    bytes.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // a character set of more than one byte a character, but UTF-8, is told apart by no
    // table here: none of its bytes from 0x80 is taken to print
    const bool oneByte = MB_CUR_MAX == 1;
    for (int c = 0x80; c <= 0xFF; ++c) {
        bytes.printable[c - 0x80] = oneByte && std::isprint(c) != 0;
    }
    (void)std::setlocale(LC_CTYPE, "C");
    return bytes;
}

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
        const auto first = static_cast<unsigned char>(*at);
        // a printable character past ASCII is taken by the shell as itself
        if (length == 0 || (length == 1 && first < 0x80 && !isPlainAscii(first))) {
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

// What a cut leaves after the quote it closes.
constexpr char cutMark[] = "...";

// Appends to `text` whole pieces while they fit, keeping room for a closing quote and the
// cut's mark; once one does not, nothing more.
struct Writer {
    char* text;
    std::size_t room;
    std::size_t used;
    bool full;
    // true when the piece went in
    bool put(const char* more, std::size_t length) {
        if (full || used + length + 1 + sizeof cutMark > room) {
            full = true;
            return false;
        }
        std::memcpy(text + used, more, length);
        used += length;
        text[used] = '\0';
        return true;
    }
    bool put(const char* more) {
        return put(more, std::strlen(more));
    }
    // a name that is printable throughout, a character at a time
    void putPrintable(const char* name) {
        const char* at = name;
        while (*at != '\0') {
            const std::size_t length = printableLength(at);
            if (!put(at, length)) {
                return;
            }
            at += length;
        }
    }
    // the end: `closing`, the quote left open, and where a piece did not fit, the mark
    void finish(const char* closing) {
        const std::size_t length = std::strlen(closing);
        std::memcpy(text + used, closing, length);
        used += length;
        if (full) {
            std::memcpy(text + used, cutMark, sizeof cutMark - 1);
            used += sizeof cutMark - 1;
        }
        text[used] = '\0';
    }
};

// The escape of one byte within $'...', as coreutils writes it: a C escape where there is
// one, else three octal digits; after `before`, into `piece`.
const char* escaped(const char* before, unsigned char c, char (&piece)[16]) {
    static constexpr char named[] = "abtnvfr";
    if (c >= '\a' && c <= '\r') {
        (void)std::snprintf(piece, sizeof piece, "%s\\%c", before, named[c - '\a']);
    } else {
        (void)std::snprintf(piece, sizeof piece, "%s\\%03o", before, c);
    }
    return piece;
}

// In single quotes; a single quote as '\'', and a run of bytes to escape as $'\n\033'
// between closed quotes, as coreutils writes them. Each piece, with the quotes it closes
// and opens, goes in whole or not at all, so that a cut closes what is open.
void putSingleQuoted(const char* name, Writer& out) {
    out.put("'");
    bool escaping = false; // within $'...', else within '...'
    const char* at = name;
    char piece[16];
    while (*at != '\0') {
        const std::size_t length = printableLength(at);
        if (length == 0) {
            if (!out.put(escaped(escaping ? "" : "'$'", static_cast<unsigned char>(*at), piece))) {
                break;
            }
            escaping = true;
            ++at;
            continue;
        }
        // a quote closes what is open, is escaped and opens '...' again; after an escape, a
        // character closes the $'...' and opens '...'
        if (*at == '\'') {
            (void)std::snprintf(piece, sizeof piece, "'\\''");
        } else {
            (void)std::snprintf(piece, sizeof piece, "%s%.*s", escaping ? "''" : "",
                                static_cast<int>(length), at);
        }
        if (!out.put(piece)) {
            break;
        }
        escaping = false;
        at += length;
    }
    out.finish("'");
}

} // namespace

std::size_t printableLength(const char* at) {
    const auto first = static_cast<unsigned char>(*at);
    if (first < 0x80) {
        return first >= 0x20 && first < 0x7F ? 1 : 0;
    }
    const HighBytes& locale = highBytes();
    if (!locale.utf8) {
        return locale.printable[first - 0x80] ? 1 : 0;
    }
    const Utf8Character read =
        readStrictCharacter(static_cast<const unsigned char*>(static_cast<const void*>(at)));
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
        out.finish("");
    } else if (suitsDoubleQuotes(name)) {
        out.put("\"");
        out.putPrintable(name);
        out.finish("\"");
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
