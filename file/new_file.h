// A new file made beside its name and put under it only once whole and flushed, so that a
// power cut or a failure leaves the name as it was: the new file's states are written down
// at the top of new_file.cpp.
#pragma once

#include <cstddef>

namespace cellfit {

// Puts the output into `handle`, which may be a pipe or a device; false on failure, with
// errno telling why. `context` is the writer's own. A writer may be called a second time,
// to write the whole output again into another file.
using OutputWriter = bool (*)(int handle, void* context);

// The step at which writing an output failed; errno still holds the system's reason.
enum class OutputStep : unsigned char {
    None,
    Directory,     // the directory the name is in could not be opened
    Create,        // the file could not be made, or the target opened; a directory is EISDIR
    Permissions,   // the new file could not be given the old one's permissions
    Write,         // writing, or flushing it to the disk, failed
    Publish,       // the finished file could not be put under its name
    SyncDirectory, // the name could not be flushed to the disk
    Close,         // closing the finished file failed
};

// Makes a new file in the directory of `path`, unnamed where the file system allows, else
// under a temporary name beside it; writes the whole output into it and flushes it; then
// puts it under `path`: renamed onto the file there when `replacing`, else published without
// replacing anything, a name that appeared meanwhile or a dangling link included. The file
// is made as a new one is (mode 0666 less the umask, or the directory's default ACL), also
// where `replacing` a symbolic link, whose target is not the old file. One that replaces a
// regular file has that file's permissions, owner, group and access ACL, as keepPermissions
// gives them, before anything is written into it; a temporary name is made open to this
// user alone until then. The directory is flushed once the name is in place. On failure the
// new file is gone, a new name is left absent, and an old file is as it was, except when only
// the directory's flush or the close failed: the name then holds the whole new output.
OutputStep writeNewFile(const char* path, bool replacing, OutputWriter writer, void* context);

// True for the errors by which file systems and files that cannot be flushed say so; that
// is no failure of the output.
bool flushUnsupported(int error);

} // namespace cellfit
