// Signals around the making of an output: held while it is made, so that a run is never
// ended with a file half made or a result unreported.
#pragma once

namespace cellfit {

// A file size limit makes a write fail with EFBIG, a plain write error, instead of ending
// the command; called once, at the start.
void ignoreFileSizeSignal();

// Keeps every signal that can be held from ending the command, and lets the held ones
// take effect again. Held from before an output is made until the command has said how
// that ended, so that what it says is the truth.
void holdSignals();
void releaseSignals();

} // namespace cellfit
