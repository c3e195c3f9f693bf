// How a companion command's run opens and how it ends once its output is made: the steps
// both commands take in the same order.
#pragma once

#include "file/output_file.h"

namespace cellfit {

// The run's start: closed standard streams opened on /dev/null, so that no message can
// land in an output, and a file size limit made a write error rather than a kill. Ends the
// run where that cannot be done.
void openRun();

// Writes the output into `outfile` ("-" for standard output) with every signal that can be
// held held, so that none ends the run with a file half made: they wait for finishRun.
// `exists` is what outputExists found. The step that failed, or None.
OutputStep writeHeld(const char* outfile, bool exists, OutputWriter writer, void* context);

// Where the output was a pipe whose reader has gone (`error` EPIPE), the run ends as any
// writer in a pipeline does, silently, by the SIGPIPE it held; where SIGPIPE is ignored,
// this returns and the failure is told.
void endOnBrokenPipe(int error);

// The end of a run that did its job, once it is reported: the signals that came meanwhile
// are let through. Gives the exit status.
int finishRun();

} // namespace cellfit
