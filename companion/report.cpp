#include "companion/report.h"

#include "companion/run.h"
#include "companion/stream_names.h"
#include "file/failure.h"
#include "quote/quoted_name.h"

#include <climits>

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace cellfit {

namespace {

// "COMMAND: NAME: ", `lead` and the formatted text, then a line end. The line goes out in
// one write where it fits the buffer, as standard error is unbuffered, so that lines of
// commands that share a terminal or a log do not mix.
void reportLine(const char* name, const char* lead, const char* format, std::va_list arguments) {
    static char line[quotedNameBytes + 4096]; // a name, and what is said of it
    static char shown[quotedNameBytes];
    name = shownName(name, shown, sizeof shown);
    std::va_list again;
    va_copy(again, arguments);
    const int prefix = std::snprintf(line, sizeof line, "%s: %s: %s", commandName, name, lead);
    const auto used = static_cast<std::size_t>(prefix < 0 ? 0 : prefix);
    // clang-tidy 14 takes a va_list begun by va_start for uninitialized.
    // NOLINTBEGIN(clang-analyzer-valist.Uninitialized)
    const int text = used < sizeof line
                         ? std::vsnprintf(line + used, sizeof line - used, format, arguments)
                         : -1;
    if (prefix >= 0 && text >= 0 && used + static_cast<std::size_t>(text) + 1 < sizeof line) {
        line[used + static_cast<std::size_t>(text)] = '\n';
        line[used + static_cast<std::size_t>(text) + 1] = '\0';
        (void)std::fputs(line, stderr);
    } else {
        (void)std::fprintf(stderr, "%s: %s: %s", commandName, name, lead);
        (void)std::vfprintf(stderr, format, again);
        (void)std::fputc('\n', stderr);
    }
    // NOLINTEND(clang-analyzer-valist.Uninitialized)
    va_end(again);
}

} // namespace

void report(const char* name, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    reportLine(name, "", format, arguments);
    va_end(arguments);
}

void warn(const char* name, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    reportLine(name, "warning: ", format, arguments);
    va_end(arguments);
}

void reportFailure(const char* name, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    reportLine(name, "", format, arguments);
    va_end(arguments);
    endFailedRun(companionFailureStatus);
}

const char* shownName(const char* name, char* text, std::size_t room) {
    if (name == standardInputName || name == standardOutputName) {
        return name;
    }
    quoteName(name, text, room);
    return text;
}

} // namespace cellfit
