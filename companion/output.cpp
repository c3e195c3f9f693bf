/*
 * Settles whether an output may be written, and then sends the bytes to it. outputExists turns a
 * test of the named file into true or false, or ends the run on a refusal; the caller hands that
 * answer to writeTarget, which passes it to writeOutput. Standard output skips both the test and
 * the replacement rules.
 */
#include "companion/output.h"

#include "companion/report.h"
#include "companion/stream_names.h"
#include "file/failure.h"
#include "overwrite/existence.h"
#include "overwrite/question.h"

#include <cstring>
#include <unistd.h>

namespace cellfit {

void refuseTerminal(const char* outfile) {
    if (namesStandardStream(outfile) && isatty(STDOUT_FILENO) == 1) {
        reportFailure(outputName(outfile), "is a terminal; redirect it to a file or a pipe");
    }
}

bool outputExists(const char* outfile, Replacing replacing, const char* infile) {
    if (namesStandardStream(outfile)) {
        return false;
    }
    const ExistenceTest test = testOutput(outfile);
    if (test.found == Existence::Refused) {
        // The test carries its own error number, so errno is not read here.
        reportFailure(outfile, std::strerror(test.error));
    }
    if (test.found == Existence::Absent) {
        return false;
    }
    if (replacing == Replacing::Always) {
        // No question is asked on this path, so the handle it would have used is closed here.
        closeTestHandle(test.handle);
    } else if (namesStandardStream(infile)) {
        // The font came from standard input, so the answer cannot.
        reportFailure(outfile,
                      "exists; with the font from standard input, only --force replaces it");
    } else if (!answeredYes(outfile, test.handle)) {
        // Named, so that a batch of many tells which was left alone.
        reportFailure(outfile, "not replaced; -f replaces it without asking");
    }
    return true;
}

OutputStep writeTarget(const char* outfile, bool exists, OutputWriter writer, void* context) {
    if (namesStandardStream(outfile)) {
        return writeInto(STDOUT_FILENO, writer, context);
    }
    return writeOutput(outfile, exists, writer, context);
}

} // namespace cellfit
