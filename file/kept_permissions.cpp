#include "file/kept_permissions.h"

#include "file/proc_path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace cellfit {
namespace {

// The access ACL, as the kernel keeps it: a header and an entry of 8 bytes each.
constexpr char aclName[] = "system.posix_acl_access";

// No ACL there, or none possible on this file system.
bool noAcl(int error) {
    return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP;
}

// The old file's access ACL into `acl`: its size, 0 where it has none, -1 on failure. It
// is read by the file's path in /proc, which needs no right on the file itself and leaves
// it unopened; where /proc is not mounted, through the file opened for reading.
ssize_t readAcl(int directory, const char* name, unsigned char* acl, std::size_t room) {
    char path[procPathRoom];
    if (!procPathOf(directory, name, path)) {
        return -1;
    }
    ssize_t size = getxattr(path, aclName, acl, room);
    if (size < 0 && errno == ENOENT) {
        const int old = openat(directory, name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (old < 0) {
            return errno == ENOENT ? 0 : -1; // gone meanwhile: nothing to keep
        }
        size = fgetxattr(old, aclName, acl, room);
        const int error = errno;
        (void)close(old);
        errno = error;
    }
    if (size < 0 && noAcl(errno)) {
        return 0;
    }
    return size;
}

// Gives the new file the old one's owner and group, or its group alone, as far as this user
// may; says which were kept.
void keepOwner(int handle, const struct stat& old, bool& ownerKept, bool& groupKept) {
    struct stat made {};
    if (fstat(handle, &made) != 0) {
        ownerKept = groupKept = false;
        return;
    }
    ownerKept = made.st_uid == old.st_uid;
    groupKept = made.st_gid == old.st_gid;
    if (ownerKept && groupKept) {
        return;
    }
    if (fchown(handle, old.st_uid, old.st_gid) == 0) {
        ownerKept = groupKept = true;
        return;
    }
    groupKept = groupKept || fchown(handle, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The old mode, less what would open the file to more than before under an owner or a
// group it does not keep.
mode_t keptMode(mode_t old, bool ownerKept, bool groupKept) {
    mode_t mode = old & 07777U;
    if (!ownerKept) {
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
    if (!groupKept) {
        mode &= ~static_cast<mode_t>(S_ISGID | S_IRWXG);
        mode |= (mode & S_IRWXO) << 3U;
    }
    return mode;
}

} // namespace

bool keepPermissions(int directory, const char* name, int handle) {
    struct stat old {};
    if (fstatat(directory, name, &old, 0) != 0 || !S_ISREG(old.st_mode)) {
        return errno == ENOENT || !S_ISREG(old.st_mode); // gone meanwhile: nothing to keep
    }
    static unsigned char acl[8192];
    const ssize_t aclSize = readAcl(directory, name, acl, sizeof acl);
    if (aclSize < 0) {
        return false;
    }
    bool ownerKept = false;
    bool groupKept = false;
    keepOwner(handle, old, ownerKept, groupKept);
    if (aclSize > 0) {
        if (fsetxattr(handle, aclName, acl, static_cast<std::size_t>(aclSize), 0) != 0) {
            return false;
        }
    } else if (fremovexattr(handle, aclName) != 0 && !noAcl(errno)) {
        return false;
    }
    // last, as a change of owner drops the set-ID bits, and as with an ACL the group's bits
    // are its mask
    return fchmod(handle, keptMode(old.st_mode, ownerKept, groupKept)) == 0;
}

} // namespace cellfit
