#include "cellfit-sheet/terminal.h"

#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cellfit {

std::size_t terminalColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col < maxColumns ? size.ws_col : maxColumns;
    }
    const char* columns = std::getenv("COLUMNS");
    const long fromEnvironment = columns == nullptr ? 0 : std::strtol(columns, nullptr, 10);
    if (fromEnvironment > 0) {
        return static_cast<std::size_t>(fromEnvironment) < maxColumns
                   ? static_cast<std::size_t>(fromEnvironment)
                   : maxColumns;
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
