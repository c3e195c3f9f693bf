#include "companion/stream_names.h"

namespace cellfit {

// shownName compares this by address, so a file really called "standard input" is still quoted.
const char standardInputName[] = "standard input";
const char standardOutputName[] = "standard output";

bool namesStandardStream(const char* path) {
    return path[0] == '-' && path[1] == '\0';
}

const char* inputName(const char* path) {
    return namesStandardStream(path) ? standardInputName : path;
}

} // namespace cellfit
