#include "companion/output.h"

#include "app/confirm.h"
#include "app/messages.h"
#include "companion/report.h"
#include "file/failure.h"

#include <cstring>
#include <unistd.h>

namespace cellfit {

void refuseTerminal(const char* outfile) {
    if (namesStandardStream(outfile) && isatty(STDOUT_FILENO) == 1) {
        fail(outputName(outfile), "is a terminal; redirect it to a file or a pipe");
    }
}

bool outputExists(const char* outfile, Replacing replacing, const char* infile) {
    if (namesStandardStream(outfile)) {
        return false;
    }
    const ExistenceTest test = testOutput(outfile);
    if (test.found == Existence::Refused) {
        fail(outfile, std::strerror(test.error));
    }
    if (test.found == Existence::Absent) {
        return false;
    }
    if (replacing == Replacing::Always) {
        closeTestHandle(test.handle);
    } else if (namesStandardStream(infile)) {
        // The font came from standard input, so the answer cannot.
        fail(outfile, "exists; with the font from standard input, only --force replaces it");
    } else if (!answeredYes(outfile, test.handle)) {
        say(Message::ProcessingTerminated);
        endFailedRun(failedStatus);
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
