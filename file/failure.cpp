#include "file/failure.h"

#include "file/signals.h"

#include <cstdio>
#include <cstdlib>

namespace cellfit {

const char* commandName = "cellfit";

void endFailedRun() {
    releaseSignals();
    std::exit(failureStatus);
}

void fail(const char* name, const char* reason) {
    (void)std::fprintf(stderr, "%s: %s: %s\n", commandName, name, reason);
    endFailedRun();
}

} // namespace cellfit
