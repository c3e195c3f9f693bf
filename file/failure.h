// How every command ends a run that failed, once its one line is said.
#pragma once

namespace cellfit {

// The exit statuses of a run that did not do its job. cellfit ends every such run alike;
// the companions, as Unix commands do, tell a wrong command line apart.
constexpr int cellfitFailureStatus = 255; // cellfit: a failure, a wrong command line, a no
constexpr int companionFailureStatus = 1; // cellfit-psf, cellfit-sheet: a failure or a no
constexpr int companionUsageStatus = 2;   // cellfit-psf, cellfit-sheet: a wrong command line

// Ends a failed run with `status` once its message is out. Signals held meanwhile are let
// through first, so that one that came during the run ends it as it would have (130 for
// an interrupt).
[[noreturn]] void endFailedRun(int status);

} // namespace cellfit
