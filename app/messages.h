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

// The exit status of every run that does not end with a new font written.
constexpr int failureStatus = 255;

void say(Message message);
void sayName(Message message, const char* fileName);
void sayNumber(Message message, int number);

// Prints the message and ends the run with failureStatus.
[[noreturn]] void fail(Message message);
[[noreturn]] void failOn(Message message, const char* fileName);

} // namespace cellfit
