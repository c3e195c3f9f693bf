// Careful file work shared by every command: whole reads, whole writes, and new files that
// reach their name complete and on the disk, or not at all.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace cellfit {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file the
// command opens later can become a standard stream. False if that cannot be done.
bool openStandardStreams();

// Reads until `capacity` bytes have come or the file ends, since a pipe may deliver a file
// in pieces. Returns the byte count, or -1 on a read error (errno tells which).
ssize_t readFully(int handle, unsigned char* buffer, std::size_t capacity);

// Writes every byte, going on after short writes and interrupted ones. False on an error
// (errno tells which); a write that stores nothing counts as one.
bool writeAll(int handle, const void* bytes, std::size_t count);

// Keeps every signal that can be held from ending the command, and lets the held ones
// take effect again. Held while a file is being made, until the command has said how
// that ended, so that what it says is the truth.
void holdSignals();
void releaseSignals();

// The step at which making a file failed; errno still holds the system's reason.
enum class FileStep : unsigned char {
    None,
    Directory,     // the directory the name is in could not be opened
    Create,        // the file could not be created
    Write,         // writing, or flushing it to the disk, failed
    Close,         // closing it failed
    Rename,        // the finished file could not be put in place of the old one
    SyncDirectory, // the new name could not be flushed to the disk
};

// A file being made, as a new name or in place of an existing file, relative to its
// directory, which is opened once so that a name of any length works.
struct NewFile {
    int directory;
    bool directorySyncs; // false where the directory could only be opened as a path
    int handle;          // the file being written
    bool replacing;      // written under `temporary`, renamed onto `name` when finished
    const char* name;    // the last component of the path
    char temporary[24];  // ".cellfit-" and random letters, when replacing
};

// Creates `path` as a new file (mode 0666 less the umask), never over anything that is
// there, a dangling symbolic link included.
FileStep createFile(const char* path, NewFile& file);

// Creates a temporary file beside `path`, under a fresh unpredictable name, with the mode
// and default ACL a new file would get; finishFile puts it in place of whatever `path` is.
FileStep createReplacement(const char* path, NewFile& file);

// Flushes the written file to the disk, closes it, renames a replacement onto its name,
// and flushes the directory. On failure a replacement's temporary file is removed, and
// what was at the name stays as it was, unless only the directory's flush failed: the
// name then holds the whole new file.
FileStep finishFile(NewFile& file);

// Makes `path` hold exactly `count` bytes: as a new file (createFile), or, with `replace`,
// in place of what is there (createReplacement), then finishFile. Returns the step that
// failed, with errno set, or FileStep::None.
FileStep writeWholeFile(const char* path, bool replace, const void* bytes, std::size_t count);

// Gives up a file whose writing failed: a replacement's temporary file is removed, a new
// file is left as the failure left it. errno is kept.
void abandonFile(NewFile& file);

} // namespace cellfit
