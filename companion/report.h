// The lines cellfit-psf and cellfit-sheet print on standard error, each begun by the
// command's name: "cellfit-psf: NAME: TEXT".
#pragma once

#include <cstddef>

namespace cellfit {

// The command's name, which each command defines.
extern const char* const commandName;

// "COMMAND: NAME: " and the formatted text, then a line end. NAME is quoted where it needs
// to be (quoteName), but for the words that name standard input and output.
void report(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "COMMAND: NAME: warning: " and the formatted text.
void warn(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// `name` as lines show it: quoted where it needs to be (quoteName), but for the words that
// name standard input and output; into `text` (`room` bytes, quotedNameBytes for any path)
// where it is quoted.
const char* shownName(const char* name, char* text, std::size_t room);

// "COMMAND: NAME: " and the formatted reason, and the end of the failed run,
// companionFailureStatus.
[[noreturn]] void reportFailure(const char* name, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace cellfit
