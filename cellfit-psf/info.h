// cellfit-psf -i: a font described, and what the console will make of it; nothing is
// written.
#pragma once

#include "cellfit-psf/options.h"

namespace cellfit {

// The -i run, in `buffers`: the font as read and as --scale draws it, where its line
// drawing is, how it fits the screen (--screen's, or the framebuffer console's), and the
// console's warnings. Gives the exit status; a font that cannot be read ends the run.
int describeFont(const PsfOptions& options, PsfBuffers& buffers);

} // namespace cellfit
