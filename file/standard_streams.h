// The three standard streams, made safe before a command opens anything of its own.
#pragma once

namespace cellfit {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file the
// command opens later can become a standard stream. False if that cannot be done.
bool openStandardStreams();

// True for "-", the name by which a companion command's user means standard input (as the
// font read) or standard output (as the file written).
bool namesStandardStream(const char* path);

// The name in messages of a file that may be "-".
const char* inputName(const char* path);
const char* outputName(const char* path);

} // namespace cellfit
