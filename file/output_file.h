// The one way every command writes its output, by one rule for each kind of target, so
// that a name holds what it held before or the whole new output, whatever happens.
#pragma once

#include "file/new_file.h"

#include <cstddef>

namespace cellfit {

// Bytes in memory, and the writer that puts them out whole.
struct ByteSpan {
    const void* bytes;
    std::size_t count;
};
bool writeByteSpan(int handle, void* span);

// Makes `path` hold exactly what `writer` puts out. `exists` is what the existence test
// found. By what `path` names, links followed:
// - nothing: a new file, published without replacing anything (writeNewFile);
// - a regular file: replaced by a new file with its permissions; a link to one is replaced
//   itself, by a file made as a new one is, its target left alone;
// - a FIFO, a device or a socket: written straight into, never removed or renamed over;
// - a directory: refused.
OutputStep writeOutput(const char* path, bool exists, OutputWriter writer, void* context);

// Puts the output straight into `handle`, as into a FIFO: flushed where that means
// anything, then closed. For a target that holds nothing to keep, standard output among them.
OutputStep writeInto(int handle, OutputWriter writer, void* context);

} // namespace cellfit
