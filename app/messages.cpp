#include "app/messages.h"

#include "file/failure.h"

#include <cstdio>

namespace cellfit {
namespace {

constexpr char usageText[] = "\nUsage:   Cellfit infile outfile height\n\n"
                             "         -infile   file with old font\n"
                             "         -outfile  file to receive new font\n"
                             "         -height   scan lines in new font\n";

// Indexed by Message; "%s" takes a file name as typed, "%d" a number of scan lines.
constexpr const char* catalogue[] = {
    "\nCellfit Version 1.10 - copyright 2026 the Cellfit developers\n",
    usageText,
    "Cannot open file %s\n",
    "Read error on file %s\n",
    "Empty input file: %s\n",
    "Too big input file: %s\n",
    "Cannot close file %s\n",
    "\nInput font is %d scan lines high\n",
    "New character height too big\n",
    "New character height too small\n",
    "Overwrite output file %s ? (y/n)\n",
    "Processing terminated\n",
    "Cannot erase file %s\n",
    "Cannot re-create file %s\n",
    "Cannot create file %s\n",
    "Write error on file %s\n",
    "\nNew font created...\n",
};

static_assert(sizeof catalogue / sizeof catalogue[0] ==
              static_cast<unsigned>(Message::FontCreated) + 1);

const char* text(Message message) {
    return catalogue[static_cast<unsigned>(message)];
}

} // namespace

// Standard error is unbuffered, so each text is out before the run goes on. When standard
// error itself fails there is nowhere left to say so: the exit status still tells.
void say(Message message) {
    (void)std::fputs(text(message), stderr);
}

void sayName(Message message, const char* fileName) {
    (void)std::fprintf(stderr, text(message), fileName);
}

void sayNumber(Message message, int number) {
    (void)std::fprintf(stderr, text(message), number);
}

void fail(Message message) {
    say(message);
    endFailedRun();
}

void failOn(Message message, const char* fileName) {
    sayName(message, fileName);
    endFailedRun();
}

} // namespace cellfit
