/*
 * Lets held signals act, then ends through std::exit, flushing stdio buffers.
 */
#include "file/failure.h"

#include "file/signals.h"

#include <cstdlib>

namespace cellfit {

void endFailedRun(int status) {
    releaseSignals();
    std::exit(status);
}

} // namespace cellfit
