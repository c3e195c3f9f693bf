// How every command ends a run that failed, once its one line is said; each command's
// exit statuses are its own (app/messages.h, companion/run.h).
#pragma once

namespace cellfit {

// Ends a failed run with `status` once its message is out. Signals held meanwhile are let
// through first, so that one that came during the run ends it as it would have (130 for
// an interrupt).
[[noreturn]] void endFailedRun(int status);

} // namespace cellfit
