// What the system cellfit-psf runs on takes: its kernel's version, and that of the setfont
// it would run, where they are to be told.
#pragma once

#include "psf/console_rules.h"

namespace cellfit {

struct RunningSystem {
    bool kernelKnown;
    Version kernel; // as uname tells it
    bool setfontKnown;
    Version kbd; // of the setfont found on PATH, as its -V tells it
};

// The kernel's version, and that of the kbd whose setfont is first on PATH, run as
// `setfont -V`; each unknown where it cannot be told.
RunningSystem probeRunningSystem();

} // namespace cellfit
