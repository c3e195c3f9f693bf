#include "overwrite/question.h"

#include "file/whole_io.h"
#include "overwrite/existence.h"
#include "quote/quoted_name.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace cellfit {
namespace {

// Standard input left non-blocking by another program has nothing yet rather than
// nothing more: wait until it has. True when reading may go on.
bool awaitedMoreInput() {
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
    }
    std::clearerr(stdin);
    return awaitInput(STDIN_FILENO);
}

// The first of y, Y, n, N on standard input, lower-cased; 'n' when the input ends or
// fails first. Everything else is skipped.
int awaitAnswer() {
    for (;;) {
        errno = 0;
        const int c = std::getchar();
        if (c == 'y' || c == 'Y') {
            return 'y';
        }
        if (c == 'n' || c == 'N') {
            return 'n';
        }
        if (c == EOF && !(std::ferror(stdin) != 0 && awaitedMoreInput())) {
            return 'n';
        }
    }
}

} // namespace

bool answeredYes(const char* outfile, int testHandle) {
    closeTestHandle(testHandle);
    // Standard error is unbuffered: the question is out before the answer is awaited.
    static char shown[quotedNameBytes];
    (void)std::fprintf(stderr, overwriteQuestion, printableName(outfile, shown, sizeof shown));
    return awaitAnswer() == 'y';
}

} // namespace cellfit
