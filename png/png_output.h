// A font's picture written as a PNG file, through libpng, into any open handle.
#pragma once

#include "sheet/sheet.h"

namespace cellfit {

// The picture to write, and why its writing stopped, if it did.
struct PngOutput {
    const Sheet* sheet;
    int handle;       // where it goes, once writePng is given it
    bool drawn;       // the whole picture went out
    int writeError;   // errno of a failed write, or 0
    char reason[128]; // libpng's own reason, when no write failed
};

// Writes output->sheet as a PNG into `handle`; an OutputWriter, with a PngOutput as its
// context. False when it stopped, with the reason in the PngOutput.
bool writePng(int handle, void* output);

// Why an output of the picture failed: the write that failed, libpng's own reason, or
// errno's, for a step after the drawing.
const char* pngFailure(const PngOutput& output);

} // namespace cellfit
