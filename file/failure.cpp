#include "file/failure.h"

#include "file/signals.h"

#include <cstdlib>

namespace cellfit {

void endFailedRun() {
    releaseSignals();
    std::exit(failureStatus);
}

} // namespace cellfit
