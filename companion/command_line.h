// The command line of cellfit-psf and cellfit-sheet, as GNU tools read theirs: options
// may follow the operands until "--"; --help and --version; a usage error says what was
// wrong, in getopt's words where it has them, and ends the run with status 2.
#pragma once

#include "font/alignment.h"

#include <getopt.h>

namespace cellfit {

struct CommandLine {
    const char* usage;        // the usage lines, each ended by a line end
    const char* summary;      // what --help prints after them
    const char* version;      // what --version prints
    const char* shortOptions; // as getopt_long takes them, begun by ':'
    const option* longOptions;
};

// The next option's key (its short letter, or the value of a long option that has none),
// with its argument, if it takes one, in `argument`; -1 once the options are done.
// --help and --version print on standard output and end the run with 0.
int nextOption(const CommandLine& line, int argc, char* argv[], const char*& argument);

// The `count` operands left after the options; `names` name them, for the one missing.
char** takeOperands(int argc, char* argv[], int count, const char* const* names);

// setfont's -8, -14 and -16, which choose one font of a codepage file. getopt gives them
// as keys of the digits 1, 4, 6 and 8, "-14" as '1' then '4': true when `key` is one of
// them. `height` is set once the option is whole; any other use of the digits is a usage
// error.
bool readCodepageOption(int key, const char* const* argv, unsigned& height);

// The alignment named by an option's argument.
Alignment readAlignment(const char* name);

// "COMMAND: ARGUMENT: " and the formatted text, the argument quoted where it needs to be
// (quoteName), as a usage error: an option's argument that is none of those it takes.
[[noreturn]] void argumentError(const char* argument, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// "COMMAND: WHAT" and "Try 'COMMAND --help'." on standard error, and status 2.
[[noreturn]] void usageError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace cellfit
