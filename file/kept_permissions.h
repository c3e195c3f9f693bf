// What a file that replaces another keeps of it, so that a replacement opens the file to no
// one the old one was closed to, and grants nothing the old one had by its set-ID bits: its
// permission bits, its owner and group where this user may give them, and its access ACL.
#pragma once

#include <sys/stat.h>

namespace cellfit {

// What a name to be replaced holds, as far as the new file's permissions go.
enum class OldFile : unsigned char {
    None,    // nothing whose permissions are kept: no file there, a symbolic link (its target
             // is not the old file), or anything but a regular file
    Regular, // a regular file, whose status was read
    Unknown, // its status could not be read, errno telling why
};

// Reads what `name` in the directory open on `directory` is, the name itself and never a
// link's target, into `old`.
OldFile findOldFile(int directory, const char* name, struct stat& old);

// Gives the new file open on `handle` the permissions of the regular file `name` in the
// directory open on `directory`, whose status findOldFile read into `old`: its permission
// bits without set-user-ID, set-group-ID or sticky, its owner and group. Where the group
// cannot be kept, the group's bits become the others', so that the group the file now has
// may do no more than anyone. An access ACL is copied as it is (its extended attribute);
// an ACL the new file took from the directory's default is taken off where the old file had
// none. A mode the file has already is not set again; where the file system refuses to set
// it, a file left no more open than that mode is taken as it is, and one that would have to
// be narrowed is not. True when the file has them; false, with errno telling why, when the
// mode or the ACL could not be given.
bool keepPermissions(int directory, const char* name, const struct stat& old, int handle);

} // namespace cellfit
