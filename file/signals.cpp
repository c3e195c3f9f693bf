/*
 * Blocks signals and later restores the mask from one saved copy, so holds must not nest.
 */
#include "file/signals.h"

#include <csignal>

namespace cellfit {
namespace {

sigset_t maskBeforeHold;
bool held = false;

} // namespace

void ignoreFileSizeSignal() {
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

void holdSignals() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &maskBeforeHold);
    held = true;
}

void releaseSignals() {
    if (held) {
        // Cleared first, since a pending signal may be delivered before sigprocmask returns.
        held = false;
        sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
    }
}

} // namespace cellfit
