// The question before an existing output file is replaced.
#pragma once

namespace cellfit {

// Asks whether `outfile` may be replaced and waits for the first y, Y, n or N on standard
// input. Returns on a yes. On a no, or when standard input ends first, prints
// "Processing terminated" and ends the run. Closes `testHandle`, the handle the
// existence test opened, in either case.
void confirmOverwrite(const char* outfile, int testHandle);

// The same question, for the companion commands: true on a yes, false on a no or when
// standard input ends first, the test handle closed in either case.
bool answeredYes(const char* outfile, int testHandle);

} // namespace cellfit
