// The lines cellfit-psf and cellfit-sheet print on standard error, each begun by the
// command's name: "cellfit-psf: NAME: TEXT".
#pragma once

namespace cellfit {

// The command's name, set once at the start of its run.
extern const char* commandName;

// The exit statuses of a failed run, and of one whose command line was wrong.
constexpr int failedStatus = 1;
constexpr int usageStatus = 2;

// True for "-", the name by which a user means standard input (as the font read) or
// standard output (as the file written).
bool namesStandardStream(const char* path);

// The name in messages of a file that may be "-".
const char* inputName(const char* path);
const char* outputName(const char* path);

// "COMMAND: NAME: " and the formatted text, then a line end.
void report(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "COMMAND: NAME: warning: TEXT".
void warn(const char* name, const char* text);

// "COMMAND: NAME: REASON", and the end of the failed run, status 1.
[[noreturn]] void fail(const char* name, const char* reason);

} // namespace cellfit
