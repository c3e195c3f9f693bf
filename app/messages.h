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

// The exit status of every run that did not do its job: a failure, a wrong command line or
// a no alike.
constexpr int cellfitFailureStatus = 255;

// Prints the message and ends the run as every failed run ends (endFailedRun), with
// cellfitFailureStatus.
[[noreturn]] void fail(Message message);
[[noreturn]] void failName(Message message, const char* fileName);

} // namespace cellfit
