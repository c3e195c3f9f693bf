// cellfit's question before an existing output file is replaced.
#pragma once

namespace cellfit {

// Asks whether `outfile` may be replaced (answeredYes) and returns on a yes. On a no, or
// when standard input ends first, prints "Processing terminated" and ends the run.
void confirmOverwrite(const char* outfile, int testHandle);

} // namespace cellfit
