// How a companion command's run opens and how it ends once its output is made (the output
// itself is written by writeOrFail, companion/output.h): the steps both commands take in
// the same order.
#pragma once

namespace cellfit {

// The exit statuses of a run that did not do its job, a wrong command line told apart, as
// Unix commands tell it.
constexpr int companionFailureStatus = 1; // a failure, or a no to the question
constexpr int companionUsageStatus = 2;   // a wrong command line

// The run's start: closed standard streams opened on /dev/null, so that no message can
// land in an output, and a file size limit made a write error rather than a kill. Ends the
// run where that cannot be done.
void openRun();

// The end of a run that did its job, once it is reported: the signals that came meanwhile
// are let through. Gives the exit status.
int finishRun();

} // namespace cellfit
