#include "companion/output.h"

#include "companion/report.h"
#include "companion/stream_names.h"
#include "file/signals.h"
#include "overwrite/existence.h"
#include "overwrite/question.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace cellfit {
namespace {

// Where the output was a pipe whose reader has gone (`error` EPIPE), the run ends as any
// writer in a pipeline does, silently, by the SIGPIPE it held; where SIGPIPE is ignored,
// this returns and the failure is told.
void endOnBrokenPipe(int error) {
    if (error == EPIPE) {
        releaseSignals();
    }
}

} // namespace

OutputTarget outputTarget(const char* path) {
    if (namesStandardStream(path)) {
        return OutputTarget{.path = path,
                            .name = standardOutputName,
                            .standardOutput = true,
                            .packing = Packing::None};
    }
    return OutputTarget{
        .path = path, .name = path, .standardOutput = false, .packing = packingOfName(path)};
}

void refuseTerminal(const OutputTarget& target) {
    if (target.standardOutput && isatty(STDOUT_FILENO) == 1) {
        reportFailure(target.name, "is a terminal; redirect it to a file or a pipe");
    }
}

bool outputExists(const OutputTarget& target, Replacing replacing, const char* infile) {
    if (target.standardOutput) {
        return false;
    }
    const char* outfile = target.path;
    const ExistenceTest test = testOutput(outfile);
    if (test.found == Existence::Refused) {
        reportFailure(outfile, "%s", std::strerror(test.error));
    }
    if (test.found == Existence::Absent) {
        return false;
    }
    if (replacing == Replacing::Always) {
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

void writeOrFail(const OutputTarget& target, bool exists, OutputWriter writer, void* context,
                 FailureOf failure) {
    holdSignals();
    const OutputStep step = target.standardOutput
                                ? writeInto(STDOUT_FILENO, writer, context)
                                : writeOutput(target.path, exists, writer, context);
    if (step == OutputStep::None) {
        return;
    }
    const int error = errno;
    const WriteFailure why =
        failure != nullptr ? failure(context) : WriteFailure{error, std::strerror(error)};
    endOnBrokenPipe(why.error);
    reportFailure(target.name, "%s", why.reason);
}

} // namespace cellfit
