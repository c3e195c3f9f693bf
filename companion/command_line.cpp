#include "companion/command_line.h"

#include "companion/report.h"
#include "file/failure.h"

#include <cstdio>
#include <cstdlib>
#include <getopt.h>

namespace cellfit {
namespace {

// Standard output's text, and status 0 once it is all out.
[[noreturn]] void printAndExit(const char* text, const char* more) {
    (void)std::fputs(text, stdout);
    (void)std::fputs(more, stdout);
    std::exit(std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : failureStatus);
}

} // namespace

void usage(const CommandLine& line) {
    (void)std::fputs(line.usage, stderr);
    std::exit(failureStatus);
}

Options readCommandLine(const CommandLine& line, int argc, char* argv[]) {
    const option longOptions[] = {{"align", required_argument, nullptr, 'a'},
                                  {line.flagName, no_argument, nullptr, line.flag},
                                  {"quiet", no_argument, nullptr, 'q'},
                                  {"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};
    const char shortOptions[] = {'+', 'a', ':', line.flag, 'q', 'h', 'V', '\0'};
    Options options{false, false, false, Alignment::Top, nullptr, 0};
    const char* alignment = nullptr;
    opterr = 0; // a wrong option gets the usage lines alone
    for (int option = 0;
         (option = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1;) {
        if (option == 'a') {
            alignment = optarg;
        } else if (option == line.flag) {
            options.flag = true;
        } else if (option == 'q') {
            options.quiet = true;
        } else if (option == 'h') {
            printAndExit(line.usage, line.summary);
        } else if (option == 'V') {
            printAndExit(line.version, "\n");
        } else {
            usage(line);
        }
    }
    options.aligned = alignment != nullptr;
    if (options.aligned && !alignmentNamed(alignment, options.alignment)) {
        fail(alignment, "alignment must be top, bottom, center or least-loss");
    }
    options.names = argv + optind;
    options.nameCount = argc - optind;
    return options;
}

} // namespace cellfit
