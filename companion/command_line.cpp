#include "companion/command_line.h"

#include "companion/report.h"
#include "companion/run.h"
#include "quote/quoted_name.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cellfit {
namespace {

// Standard output's text, and status 0 once it is all out.
[[noreturn]] void printAndExit(const char* text, const char* more) {
    (void)std::fputs(text, stdout);
    (void)std::fputs(more, stdout);
    std::exit(std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : companionFailureStatus);
}

// The long option whose key is `key`, or null.
const option* longOptionOf(const CommandLine& line, int key) {
    for (const option* o = line.longOptions; o->name != nullptr; ++o) {
        if (o->val == key) {
            return o;
        }
    }
    return nullptr;
}

// `word` as usage errors show it, always quoted, as getopt and coreutils do: 'extra', or
// as quoteName quotes it where it needs more ($'\n').
const char* quotedWord(const char* word, char* text, std::size_t room) {
    quoteName(word, text, room);
    if (std::strcmp(text, word) == 0 && std::strlen(word) + 3 <= room) {
        (void)std::snprintf(text, room, "'%s'", word);
    }
    return text;
}

bool isLongOption(const char* word) {
    return std::strncmp(word, "--", 2) == 0;
}

// What getopt found wrong, in its own words: an unknown option, one without the argument
// it needs, or a long option given an argument it takes none of.
// `word` is the argument getopt stopped at.
[[noreturn]] void wrongOption(const CommandLine& line, int found, const char* word) {
    static char quoted[quotedNameBytes];
    if (found == ':' && isLongOption(word)) {
        usageError("option %s requires an argument", quotedWord(word, quoted, sizeof quoted));
    }
    if (found == ':') {
        const char letter[2] = {static_cast<char>(optopt), '\0'};
        usageError("option requires an argument -- %s", quotedWord(letter, quoted, sizeof quoted));
    }
    if (optopt == 0) {
        usageError("unrecognized option %s", quotedWord(word, quoted, sizeof quoted));
    }
    const option* given = longOptionOf(line, optopt);
    if (given != nullptr && isLongOption(word)) {
        usageError("option '--%s' doesn't allow an argument", given->name);
    }
    const char letter[2] = {static_cast<char>(optopt), '\0'};
    usageError("invalid option -- %s", quotedWord(letter, quoted, sizeof quoted));
}

} // namespace

namespace {

// "COMMAND: ", `lead` and the formatted text, "Try 'COMMAND --help'.", and status 2.
[[noreturn]] void endWithUsage(const char* lead, const char* format, std::va_list arguments) {
    static char what[quotedNameBytes + 512]; // a quoted word, and what is said of it
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): va_start is in the caller
    (void)std::vsnprintf(what, sizeof what, format, arguments);
    (void)std::fprintf(stderr, "%s: %s%s\nTry '%s --help'.\n", commandName, lead, what,
                       commandName);
    std::exit(companionUsageStatus);
}

} // namespace

void usageError(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    endWithUsage("", format, arguments);
}

int nextOption(const CommandLine& line, int argc, char* argv[], const char*& argument) {
    opterr = 0; // the words are this command's, with its name in front
    const int found = getopt_long(argc, argv, line.shortOptions, line.longOptions, nullptr);
    argument = optarg;
    if (found == 'h') {
        printAndExit(line.usage, line.summary);
    }
    if (found == 'V') {
        printAndExit(line.version, "\n");
    }
    if (found == '?' || found == ':') {
        wrongOption(line, found, argv[optind - 1]);
    }
    return found;
}

char** takeOperands(int argc, char* argv[], int count, const char* const* names) {
    const int given = argc - optind;
    if (given < count) {
        usageError("missing %s operand", names[given]);
    }
    if (given > count) {
        static char quoted[quotedNameBytes];
        usageError("extra operand %s", quotedWord(argv[optind + count], quoted, sizeof quoted));
    }
    return argv + optind;
}

bool readCodepageOption(int key, const char* const* argv, unsigned& height) {
    static bool tens = false; // '1' was read, and its second digit is next
    const bool digit = key == '1' || key == '4' || key == '6' || key == '8';
    if (!digit) {
        return false;
    }
    // '1' comes from within "-14" or "-16", which getopt is still reading at optind
    const char* word = argv[optind];
    const bool whole =
        key == '1' ? !tens && word != nullptr &&
                         (std::strncmp(word, "-14", 3) == 0 || std::strncmp(word, "-16", 3) == 0)
                   : tens == (key != '8');
    if (!whole) {
        usageError("invalid option -- '%c'; -8, -14 and -16 choose a codepage file's font", key);
    }
    tens = key == '1';
    if (key != '1') {
        height = key == '8' ? 8U : (key == '4' ? 14U : 16U);
    }
    return true;
}

void argumentError(const char* argument, const char* format, ...) {
    static char quoted[quotedNameBytes + 2];
    quoteName(argument, quoted, quotedNameBytes);
    const std::size_t used = std::strlen(quoted);
    (void)std::snprintf(quoted + used, sizeof quoted - used, ": ");
    std::va_list arguments;
    va_start(arguments, format);
    endWithUsage(quoted, format, arguments);
}

Alignment readAlignment(const char* name) {
    Alignment alignment = Alignment::Top;
    if (!alignmentNamed(name, alignment)) {
        argumentError(name, "alignment must be top, bottom, center or least-loss");
    }
    return alignment;
}

} // namespace cellfit
