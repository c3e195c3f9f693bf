#include "app/confirm.h"

#include "app/messages.h"

#include <cstdio>
#include <unistd.h>

namespace cellfit {
namespace {

// The first of y, Y, n, N on standard input, lower-cased; 'n' when the input ends or
// fails first. Everything else is skipped.
int awaitAnswer() {
    for (;;) {
        const int c = std::getchar();
        if (c == 'y' || c == 'Y') {
            return 'y';
        }
        if (c == 'n' || c == 'N' || c == EOF) {
            return 'n';
        }
    }
}

} // namespace

void confirmOverwrite(const char* outfile, int testHandle) {
    // Closed before the answer is read: with standard input closed, the handle may
    // have been given descriptor 0, and the answer must not be read from the file.
    close(testHandle);
    sayName(Message::OverwriteQuestion, outfile);
    if (awaitAnswer() == 'n') {
        fail(Message::ProcessingTerminated);
    }
}

} // namespace cellfit
