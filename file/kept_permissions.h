// What a file that replaces another keeps of it, so that a replacement opens the file to no
// one the old one was closed to: its permission bits, its owner and group where this user
// may give them, and its access ACL.
#pragma once

namespace cellfit {

// Gives the new file open on `handle` the permissions of the file `name` in the directory
// open on `directory`, links followed. Where the owner cannot be kept, the set-user-ID and
// set-group-ID bits are dropped; where the group cannot be kept, so is set-group-ID, and
// the group's bits become the others', so that the group the file now has may do no more
// than anyone. An access ACL is copied as it is (its extended attribute); an ACL the new
// file took from the directory's default is taken off where the old file had none. True
// when nothing is left to keep (the old file gone meanwhile included); false, with errno
// telling why, when the mode or the ACL could not be given.
bool keepPermissions(int directory, const char* name, int handle);

} // namespace cellfit
