#include "companion/stream_names.h"

namespace cellfit {

bool namesStandardStream(const char* path) {
    return path[0] == '-' && path[1] == '\0';
}

const char* inputName(const char* path) {
    return namesStandardStream(path) ? "standard input" : path;
}

const char* outputName(const char* path) {
    return namesStandardStream(path) ? "standard output" : path;
}

} // namespace cellfit
