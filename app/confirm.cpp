/*
 * Lets the run go on only after a yes: fail never returns.
 */
#include "app/confirm.h"

#include "app/messages.h"
#include "overwrite/question.h"

namespace cellfit {

void confirmOverwrite(const char* outfile, int testHandle) {
    if (!answeredYes(outfile, testHandle)) {
        fail(Message::ProcessingTerminated);
    }
}

} // namespace cellfit
