#include "app/messages.h"

#include "file/failure.h"
#include "quote/quoted_name.h"

#include <cstdio>

namespace cellfit {
namespace {

constexpr char usageText[] = "\nUsage:   Cellfit infile outfile height\n\n"
                             "         -infile   file with old font\n"
                             "         -outfile  file to receive new font\n"
                             "         -height   scan lines in new font\n";

// "%s" takes a file name as typed (printableName), "%d" a number of scan lines. A switch with no
// default, so that the compiler names any message left without its text.
const char* text(Message message) {
    switch (message) {
    case Message::Banner:
        return "\nCellfit Version " CELLFIT_VERSION " - copyright 2026 the Cellfit developers\n";
    case Message::Usage:
        return usageText;
    case Message::CannotOpen:
        return "Cannot open file %s\n";
    case Message::ReadError:
        return "Read error on file %s\n";
    case Message::EmptyInput:
        return "Empty input file: %s\n";
    case Message::TooBigInput:
        return "Too big input file: %s\n";
    case Message::CannotClose:
        return "Cannot close file %s\n";
    case Message::InputIsPsf:
        return "Input file %s is a PSF font: cellfit-psf changes the height of PSF fonts\n";
    case Message::InputIsGzip:
        return "Input file %s is gzip data: unpack it with gunzip, or give it to cellfit-psf if "
               "it is a PSF font\n";
    case Message::InputHeight:
        return "\nInput font is %d scan lines high\n";
    case Message::HeightTooBig:
        return "New character height too big\n";
    case Message::HeightTooSmall:
        return "New character height too small\n";
    case Message::ProcessingTerminated:
        return "Processing terminated\n";
    case Message::CannotErase:
        return "Cannot erase file %s\n";
    case Message::CannotRecreate:
        return "Cannot re-create file %s\n";
    case Message::CannotCreate:
        return "Cannot create file %s\n";
    case Message::WriteError:
        return "Write error on file %s\n";
    case Message::FontCreated:
        return "\nNew font created...\n";
    }
    return "";
}

} // namespace

// Standard error is unbuffered, so each text is out before the run goes on. When standard
// error itself fails there is nowhere left to say so: the exit status still tells.
void say(Message message) {
    (void)std::fputs(text(message), stderr);
}

// A name is printed as typed, but where a byte of it is no printable character: then it is
// quoted with such bytes escaped, so that no name can send the terminal a control.
void sayName(Message message, const char* fileName) {
    static char shown[quotedNameBytes];
    (void)std::fprintf(stderr, text(message), printableName(fileName, shown, sizeof shown));
}

void sayNumber(Message message, int number) {
    (void)std::fprintf(stderr, text(message), number);
}

void fail(Message message) {
    say(message);
    endFailedRun(cellfitFailureStatus);
}

void failName(Message message, const char* fileName) {
    sayName(message, fileName);
    endFailedRun(cellfitFailureStatus);
}

} // namespace cellfit
