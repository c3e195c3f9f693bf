// The one way every command writes its output: by one rule for each kind of target, so
// that a name holds what it held before or the whole new output, whatever happens.
#pragma once

#include <cstddef>

namespace cellfit {

// What the existence test found at an output's name.
enum class Existence : unsigned char {
    Absent,  // nothing there (ENOENT)
    Present, // something there to be written
    Refused, // the test failed for another reason, in `error`
};

struct ExistenceTest {
    Existence found;
    int handle; // a regular file opened for reading and writing, or -1
    int error;  // errno of a refused test, or 0
};

// The existence test of `path`, links followed. A file is opened for reading and writing,
// and its handle kept in the result; a FIFO, a device or a socket is only checked for the
// right to write, since opening one has effects of its own (a FIFO's reader would see the
// end of its input).
ExistenceTest testOutput(const char* path);

// Closes the handle the existence test opened, if it opened one.
void closeTestHandle(int handle);

// Puts the output into `handle`, which may be a pipe or a device; false on failure, with
// errno telling why. `context` is the writer's own. A writer may be called a second time,
// to write the whole output again into another file.
using OutputWriter = bool (*)(int handle, void* context);

// Bytes in memory, and the writer that puts them out whole.
struct ByteSpan {
    const void* bytes;
    std::size_t count;
};
bool writeByteSpan(int handle, void* span);

// The step at which writing an output failed; errno still holds the system's reason.
enum class OutputStep : unsigned char {
    None,
    Directory,     // the directory the name is in could not be opened
    Create,        // the file could not be made, or the target opened; a directory is EISDIR
    Write,         // writing, or flushing it to the disk, failed
    Publish,       // the finished file could not be put under its name
    SyncDirectory, // the name could not be flushed to the disk
    Close,         // closing the finished file failed
};

// Makes `path` hold exactly what `writer` puts out. `exists` is what the existence test
// found. By what `path` names, links followed:
// - nothing: a new file (mode 0666 less the umask, or the directory's default ACL),
//   written unnamed in the directory where the file system allows, else under a temporary
//   name beside it, flushed, then published under `path` without replacing anything, a
//   name that appeared meanwhile or a dangling link included;
// - a regular file: replaced by a new file made the same way, which is given a temporary
//   name once whole and flushed, and renamed onto `path` (a link is replaced itself, its
//   target left alone);
// - a FIFO, a device or a socket: written straight into, never removed or renamed over;
// - a directory: refused.
// The directory is flushed once the name is in place. On failure the new file is gone, a
// new name is left absent, and an old file is as it was, except when only the directory's
// flush or the close failed: the old name then holds the whole new output.
OutputStep writeOutput(const char* path, bool exists, OutputWriter writer, void* context);

// Puts the output straight into `handle`, as into a FIFO: flushed where that means
// anything, then closed. For a target that holds nothing to keep, standard output among them.
OutputStep writeInto(int handle, OutputWriter writer, void* context);

} // namespace cellfit
