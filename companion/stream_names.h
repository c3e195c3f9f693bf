// "-", by which a user means standard input or output, and how messages name such a file.
#pragma once

namespace cellfit {

// True for "-", the name by which a user means standard input (as the font read) or
// standard output (as the file written).
bool namesStandardStream(const char* path);

// How messages name standard input and output: words, not an operand to quote.
extern const char standardInputName[];
extern const char standardOutputName[];

// The name in messages of a font that may be "-"; an output's is its target's
// (companion/output.h).
const char* inputName(const char* path);

} // namespace cellfit
