// How every command ends a run that failed, once its one line is said.
#pragma once

namespace cellfit {

// cellfit's exit status for every run that does not end with its output written.
constexpr int failureStatus = 255;

// Ends a failed run with `status` once its message is out. Signals held meanwhile are let
// through first, so that one that came during the run ends it as it would have (130 for
// an interrupt).
[[noreturn]] void endFailedRun(int status);

} // namespace cellfit
