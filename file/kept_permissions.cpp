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
// it unopened; where /proc is not mounted, through the file opened for reading. A link put
// there meanwhile is not followed: it has no ACL.
ssize_t readAcl(int directory, const char* name, unsigned char* acl, std::size_t room) {
    char path[procPathRoom];
    if (!procPathOf(directory, name, path)) {
        return -1;
    }
    ssize_t size = lgetxattr(path, aclName, acl, room);
    if (size < 0 && errno == ENOENT) {
        const int old =
            openat(directory, name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (old < 0) {
            return errno == ENOENT || errno == ELOOP ? 0 : -1; // gone meanwhile: nothing to keep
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
// may; true when the group is kept.
bool keepOwner(int handle, const struct stat& old) {
    struct stat made {};
    if (fstat(handle, &made) != 0) {
        return false;
    }
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) {
        return true;
    }
    if (fchown(handle, old.st_uid, old.st_gid) == 0) {
        return true;
    }
    return made.st_gid == old.st_gid || fchown(handle, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The old permission bits, without the set-ID and sticky bits, which a replacement never
// grants; where the group is not kept, the group may do only what others may.
mode_t keptMode(mode_t old, bool groupKept) {
    mode_t mode = old & static_cast<mode_t>(S_IRWXU | S_IRWXG | S_IRWXO);
    if (!groupKept) {
        mode &= ~static_cast<mode_t>(S_IRWXG);
        mode |= (mode & S_IRWXO) << 3U;
    }
    return mode;
}

// Some FUSE and network file systems refuse every change of mode in one of these ways.
bool modeChangeRefused(int error) {
    return error == EPERM || error == ENOSYS;
}

// Gives the file on `handle` the mode `mode`, unless it has it already. Where the file
// system refuses the change, a file that is no more open than `mode` stays as it is; one
// that would have to be narrowed fails, with the refusal in errno.
bool giveMode(int handle, mode_t mode) {
    struct stat made {};
    if (fstat(handle, &made) != 0) {
        return false;
    }
    const mode_t now = made.st_mode & 07777U;
    if (now == mode || fchmod(handle, mode) == 0) {
        return true;
    }
    return modeChangeRefused(errno) && (now & ~mode) == 0;
}

} // namespace

OldFile findOldFile(int directory, const char* name, struct stat& old) {
    if (fstatat(directory, name, &old, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? OldFile::None : OldFile::Unknown;
    }
    return S_ISREG(old.st_mode) ? OldFile::Regular : OldFile::None;
}

bool keepPermissions(int directory, const char* name, const struct stat& old, int handle) {
    static unsigned char acl[8192];
    const ssize_t aclSize = readAcl(directory, name, acl, sizeof acl);
    if (aclSize < 0) {
        return false;
    }
    const bool groupKept = keepOwner(handle, old);
    if (aclSize > 0) {
        if (fsetxattr(handle, aclName, acl, static_cast<std::size_t>(aclSize), 0) != 0) {
            return false;
        }
    } else if (fremovexattr(handle, aclName) != 0 && !noAcl(errno)) {
        return false;
    }
    // last, as with an ACL the group's bits are its mask
    return giveMode(handle, keptMode(old.st_mode, groupKept));
}

} // namespace cellfit
