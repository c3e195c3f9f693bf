// How a message shows a file name or an operand, as coreutils shows one (its
// shell-escape style): as it is where that is unambiguous, else quoted so that it can be
// pasted into a shell: ' 14', '', "it's", 'a'$'\n\n''b'. A byte that is no printable
// character, whatever it is, reaches the terminal only as an escape.
//
// What prints is the user's locale's: in a UTF-8 locale, an ASCII byte from the blank to
// the tilde, and a well-formed UTF-8 character (the shortest form, no surrogate, at most
// U+10FFFF) other than the C1 controls U+0080 to U+009F, the line and paragraph
// separators U+2028 and U+2029, and the noncharacters (U+FDD0 to U+FDEF, and the last two
// of each plane). Those, every other control, DEL and each byte of what is no well-formed
// character are escaped, as the C library's UTF-8 locales class them. A code point that no
// version of Unicode has assigned yet is shown as itself: the C library's own table, which
// escapes it, is one Unicode version's. In a locale of one byte a character (C, POSIX,
// ISO-8859-1...), a byte from 0x80 prints where the locale says it does (in C, none; in
// ISO-8859-1, 0xA0 to 0xFF, never the C1 controls 0x80 to 0x9F); in any other locale
// (EUC-JP...), none does. The locale is asked only when a name holds a byte from 0x80, and
// only its character set, so that a run that shows no such name never reads it.
#pragma once

#include <climits>
#include <cstddef>

namespace cellfit {

// Room for any path as a message shows it whole: two bytes in, eleven out at most, as a
// control and a single quote in turn take ($'\001'\'''), a control and a letter ten
// ($'\001''a'); the quotes around them, and the mark of a cut.
constexpr std::size_t quotedNameBytes = std::size_t{11} * PATH_MAX / 2 + 16;

// The byte count of the character that begins at `at` when it is printable, else 0 (a NUL
// included): so many bytes are shown as they are, and one byte of 0 is escaped.
std::size_t printableLength(const char* at);

// True when some byte of `name` is escaped wherever it is shown.
bool hasUnprintable(const char* name);

// `name` as a message shows it, into `text` of `room` bytes (at least 8). Where it does
// not fit, it is cut between two of its pieces, so that no escape or character is split,
// its quote closed and the cut marked with "..." after it: 'a'$'\001'...
void quoteName(const char* name, char* text, std::size_t room);

// `name` itself where every byte of it is printable, else it quoted into `text` of `room`
// bytes (quoteName), which is returned: for the texts that show a name as typed.
const char* printableName(const char* name, char* text, std::size_t room);

} // namespace cellfit
