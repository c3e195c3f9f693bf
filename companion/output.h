// Where a companion command's output goes: standard output for "-", else a named file,
// replaced only once the user or an option has said so, and the one way it is written.
#pragma once

#include "file/output_file.h"
#include "unpack/unpack.h"

namespace cellfit {

// The output's target, decided once from the name the user gave.
struct OutputTarget {
    const char* path;    // as given: "-", or a file's name
    const char* name;    // as lines name it: standardOutputName for "-", else the path
    bool standardOutput; // "-"
    Packing packing;     // a font's, as the name asks (.gz, .bz2, .xz or .zst); never on
                         // standard output, nor for a picture, which is never packed
};

OutputTarget outputTarget(const char* path);

enum class Replacing : unsigned char {
    Ask,    // the question, unless the font came from standard input: then refused
    Always, // without a question (--force, or a picture, which is made again at will)
};

// Ends the run when the target is standard output and that is a terminal: a font or a
// picture is no text to show there.
void refuseTerminal(const OutputTarget& target);

// The existence test of the target: true when there is something to replace, which the
// user has agreed to, or `replacing` allows. Refusals end the run with their reason.
// Standard output is never there to replace.
bool outputExists(const OutputTarget& target, Replacing replacing, const char* infile);

// Why a writer stopped, as it knows it: the errno of the write that failed, and the reason
// to tell.
struct WriteFailure {
    int error;
    const char* reason;
};

// A writer's own account of its failure, from its context.
using FailureOf = WriteFailure (*)(const void* context);

// Writes the output into the target, straight into standard output for "-", else by
// writeOutput's rules, with every signal that can be held held, so that none ends the run
// with a file half made: they wait for finishRun. `exists` is what outputExists found. A
// failure ends the run: silently where it was a pipe whose reader has gone (as any writer
// in a pipeline ends, unless SIGPIPE is ignored), else with "NAME: REASON", the reason
// `failure` gives, or errno's where it is null.
void writeOrFail(const OutputTarget& target, bool exists, OutputWriter writer, void* context,
                 FailureOf failure);

} // namespace cellfit
