// The question before an existing output is replaced, which every command asks the same
// way, and the rules of its answer.
#pragma once

namespace cellfit {

// The question, a printf format of the output's name as typed (printableName: quoted, with
// its unprintable bytes escaped, where it has any).
constexpr char overwriteQuestion[] = "Overwrite output file %s ? (y/n)\n";

// Asks whether `outfile` may be replaced, on standard error, and waits for the first y, Y,
// n or N on standard input; everything else is skipped. True on a yes; false on a no, or
// when standard input ends first. `testHandle`, the handle the existence test opened, is
// closed first in either case, so that the answer never comes from the file itself.
bool answeredYes(const char* outfile, int testHandle);

} // namespace cellfit
