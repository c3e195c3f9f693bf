/*
 * Brackets a command's output: openRun comes first, writeHeld blocks signals before writing, and
 * endOnBrokenPipe or finishRun lets them through.
 */
#include "companion/run.h"

#include "companion/output.h"
#include "file/failure.h"
#include "file/signals.h"
#include "file/standard_streams.h"

#include <cerrno>
#include <cstdlib>

namespace cellfit {

void openRun() {
    if (!openStandardStreams()) {
        std::exit(companionFailureStatus);
    }
    ignoreFileSizeSignal();
}

OutputStep writeHeld(const char* outfile, bool exists, OutputWriter writer, void* context) {
    holdSignals();
    return writeTarget(outfile, exists, writer, context);
}

void endOnBrokenPipe(int error) {
    if (error == EPIPE) {
        releaseSignals();
    }
}

int finishRun() {
    // A pending signal that kills takes effect here, before the status 0 is returned.
    releaseSignals();
    return 0;
}

} // namespace cellfit
