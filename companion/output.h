// Where a companion command's output goes: standard output for "-", else a named file,
// replaced only once the user or an option has said so.
#pragma once

#include "file/output_file.h"

namespace cellfit {

enum class Replacing : unsigned char {
    Ask,    // the question, unless the font came from standard input: then refused
    Always, // without a question (--force, or a picture, which is made again at will)
};

// Ends the run when `outfile` is "-" and standard output a terminal: a font or a picture
// is no text to show there.
void refuseTerminal(const char* outfile);

// The existence test of `outfile`: true when there is something to replace, which the
// user has agreed to, or `replacing` allows. Refusals end the run with their reason.
// Standard output is never there to replace.
bool outputExists(const char* outfile, Replacing replacing, const char* infile);

// Writes the output into standard output for "-", else into `outfile` by writeOutput's
// rules; `exists` is what outputExists found.
OutputStep writeTarget(const char* outfile, bool exists, OutputWriter writer, void* context);

} // namespace cellfit
