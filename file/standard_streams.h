// The three standard streams, made safe before a command opens anything of its own.
#pragma once

namespace cellfit {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file the
// command opens later can become a standard stream. False if that cannot be done.
bool openStandardStreams();

} // namespace cellfit
