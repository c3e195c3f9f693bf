// Every text cellfit prints, and the only way it prints them: on standard error.
#pragma once

namespace cellfit {

enum class Message : unsigned char {
    Banner,
    Usage,
    CannotOpen,
    ReadError,
    EmptyInput,
    TooBigInput,
    CannotClose,
    InputIsPsf,
    InputIsGzip,
    InputHeight,
    HeightTooBig,
    HeightTooSmall,
    OverwriteQuestion,
    ProcessingTerminated,
    CannotErase,
    CannotRecreate,
    CannotCreate,
    WriteError,
    FontCreated,
};

void say(Message message);
void sayName(Message message, const char* fileName);
void sayNumber(Message message, int number);

// Prints the message and ends the run as every failed run ends (endFailedRun).
[[noreturn]] void fail(Message message);
[[noreturn]] void failOn(Message message, const char* fileName);

} // namespace cellfit
