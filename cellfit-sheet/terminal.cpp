#include "cellfit-sheet/terminal.h"

#include "companion/decimal.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cellfit {

namespace {

// The width of the terminal open on `handle`; 0 when it is none.
std::size_t widthOf(int handle) {
    winsize size{};
    return ioctl(handle, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

// The width of the terminal the user sees: standard output's, or, where that is a pipe (a
// pager's, say), standard error's, or the controlling terminal's. 0 when there is none.
std::size_t userTerminalWidth() {
    std::size_t width = widthOf(STDOUT_FILENO);
    if (width == 0) {
        width = widthOf(STDERR_FILENO);
    }
    if (width == 0) {
        const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (terminal >= 0) {
            width = widthOf(terminal);
            (void)close(terminal);
        }
    }
    return width;
}

} // namespace

std::size_t terminalColumns() {
    const std::size_t width = userTerminalWidth();
    if (width > 0) {
        return width < maxColumns ? width : maxColumns;
    }
    // COLUMNS is digits alone, or it is none: "80abc" is no width
    constexpr DecimalRule columnsRule{
        .least = 1, .most = maxColumns, .overflow = Overflow::Saturate};
    const char* columns = std::getenv("COLUMNS");
    std::size_t fromEnvironment = 0;
    if (columns != nullptr && parseDecimal(columns, columnsRule, fromEnvironment)) {
        return fromEnvironment;
    }
    return 80;
}

bool colourWanted(Colour colour) {
    if (colour != Colour::Auto) {
        return colour == Colour::Always;
    }
    const char* noColour = std::getenv("NO_COLOR");
    return isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || noColour[0] == '\0');
}

} // namespace cellfit
