// The command line that cellfit-psf and cellfit-sheet share: -a/--align, -q/--quiet,
// -h/--help and -V/--version, one flag of the command's own, and the names after them.
#pragma once

#include "font/alignment.h"

namespace cellfit {

struct CommandLine {
    const char* usage;    // the usage lines, each ended by a line end
    const char* summary;  // what --help prints after them
    const char* version;  // what --version prints
    char flag;            // the command's own flag: 'f' or 'c'
    const char* flagName; // and its long name: "force" or "compare"
};

struct Options {
    bool quiet;
    bool flag;    // the command's own flag was given
    bool aligned; // --align was given
    Alignment alignment;
    char** names; // what follows the options
    int nameCount;
};

// Reads the options with getopt_long. --help and --version print on standard output and
// end the run with 0; an unknown option ends it with the usage lines, an unknown alignment
// with its one line, both with status 255.
Options readCommandLine(const CommandLine& line, int argc, char* argv[]);

// The usage lines on standard error, and status 255.
[[noreturn]] void usage(const CommandLine& line);

} // namespace cellfit
