#include "companion/run.h"

#include "file/signals.h"
#include "file/standard_streams.h"

#include <cstdlib>

namespace cellfit {

void openRun() {
    if (!openStandardStreams()) {
        std::exit(companionFailureStatus);
    }
    ignoreFileSizeSignal();
}

int finishRun() {
    // A pending signal that kills takes effect here, before the status 0 is returned.
    releaseSignals();
    return 0;
}

} // namespace cellfit
