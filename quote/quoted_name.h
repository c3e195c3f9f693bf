// How a message shows a file name or an operand, as coreutils shows one (its
// shell-escape style, under a UTF-8 locale): as it is where that is unambiguous, else
// quoted so that it can be pasted into a shell: ' 14', '', "it's", 'a'$'\n\n''b'. A byte
// that is no printable character, whatever it is, reaches the terminal only as an escape.
//
// Printable, without loading a locale: an ASCII byte from the blank to the tilde, and a
// well-formed UTF-8 character (the shortest form, no surrogate, at most U+10FFFF) other
// than the C1 controls U+0080 to U+009F, the line and paragraph separators U+2028 and
// U+2029, and the noncharacters (U+FDD0 to U+FDEF, and the last two of each plane). Those,
// every other control, DEL and each byte of what is no well-formed character are escaped,
// as the C library's UTF-8 locales class them. A code point that no version of Unicode
// has assigned yet is shown as itself: the C library's own table, which escapes it, is one
// Unicode version's.
#pragma once

#include <climits>
#include <cstddef>

namespace cellfit {

// Room for any path as a message shows it: each of its bytes escaped, as \ooo, and the
// quotes around them.
constexpr std::size_t quotedNameBytes = std::size_t{4} * PATH_MAX + 8;

// The byte count of the character that begins at `at` when it is printable, else 0 (a NUL
// included): so many bytes are shown as they are, and one byte of 0 is escaped.
std::size_t printableLength(const char* at);

// True when some byte of `name` is escaped wherever it is shown.
bool hasUnprintable(const char* name);

// `name` as a message shows it, into `text` of `room` bytes; cut short where it does not
// fit, always between two of its pieces, so that no escape or character is split.
void quoteName(const char* name, char* text, std::size_t room);

// `name` itself where every byte of it is printable, else it quoted into `text` of `room`
// bytes (quoteName), which is returned: for the texts that show a name as typed.
const char* printableName(const char* name, char* text, std::size_t room);

} // namespace cellfit
