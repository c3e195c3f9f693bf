#include "file/new_file.h"

#include "file/kept_permissions.h"
#include "file/proc_path.h"
#include "file/whole_io.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cellfit {
namespace {

constexpr mode_t plainCreateMode = 0666;
// A named file that is to keep an old one's permissions is made open to its maker alone,
// until it has them.
constexpr mode_t closedCreateMode = 0600;
constexpr char temporaryPrefix[] = ".cellfit-";
constexpr int temporaryLetters = 12;
constexpr int temporaryTries = 100;

// A file being made in its directory, which is opened once so that a name of any length
// works. Its states:
// - Closed: nothing of ours exists; `handle` is -1, and `temporary` names nothing of ours
//   (it is empty, or holds a name tried and not taken).
// - Unnamed: the file is open on `handle` and has no name at all (O_TMPFILE), so that a
//   power cut or giving up leaves nothing behind. A file that replaces a regular file has
//   its permissions before a byte is written, in this state and every later one.
// - Temporary: the file is open on `handle` under the name in `temporary`, which giving
//   up removes. Made so, a file that replaces a regular file is made open to its maker
//   alone, and has the old file's permissions before a byte is written.
// - Published: the file is under `name`; the temporary name is gone. Giving up withdraws a
//   new name again, and leaves a replaced one holding the whole new output.
// - Done: published and closed; nothing is left to give up.
//
// Its transitions, each the only way from one state to the next:
//   Closed -> Unnamed        the file is made unnamed (O_TMPFILE)
//   Closed -> Temporary      the file system has no unnamed files (EOPNOTSUPP, EISDIR,
//                            EINVAL): it is made under a temporary name instead
//   Unnamed -> Temporary     whole and flushed, a file that replaces another is given a
//                            temporary name to be renamed from, so that a cut leaves at
//                            most a whole copy beside the target
//   Unnamed -> Closed        neither link can reach it (no /proc, no CAP_DAC_READ_SEARCH):
//                            it is closed, unlinked by nature, and the output is written
//                            again from Closed under a temporary name
//   Unnamed -> Published     a new file is linked under `name`, replacing nothing
//   Temporary -> Published   renamed onto `name`, or published beside nothing
//   Published -> Done        the directory flushed and the file closed
// and from any state but Done, giving up, which leaves what the state says.
enum class NewFileState : unsigned char { Closed, Unnamed, Temporary, Published, Done };

struct NewFile {
    NewFileState state;
    int directory;
    bool directorySyncs; // false where the directory could only be opened as a path
    int handle;
    bool replacing;        // renamed onto `name`, rather than published beside nothing
    OldFile old;           // what `name` held when the run began to replace it
    struct stat oldStatus; // the old regular file's, whose permissions are kept
    const char* name;
    char temporary[24]; // ".cellfit-" and random letters
};

static_assert(sizeof temporaryPrefix - 1 + temporaryLetters < sizeof NewFile{}.temporary);

const char* lastComponent(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

// Opens the directory that `path` names its file in. One that may be written and searched
// but not read can only be opened as a path: renames work there, its own flush does not.
bool openDirectory(const char* path, NewFile& file) {
    char directory[PATH_MAX];
    const auto length = static_cast<std::size_t>(lastComponent(path) - path);
    if (length == 0) {
        std::memcpy(directory, ".", 2);
    } else if (length >= sizeof directory) {
        errno = ENAMETOOLONG;
        return false;
    } else {
        std::memcpy(directory, path, length);
        directory[length] = '\0';
    }
    file.directorySyncs = true;
    file.directory = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file.directory < 0 && errno == EACCES) {
        file.directorySyncs = false;
        file.directory = open(directory, O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return file.directory >= 0;
}

// Fills `letters` with random letters and digits; the clock and the process number stand
// in where the kernel gives no random bytes.
void randomLetters(char* letters, int count) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[temporaryLetters];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                            (static_cast<std::uint64_t>(now.tv_sec) << 20U) ^
                            static_cast<std::uint64_t>(getpid());
        for (unsigned char& byte : bytes) {
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(mix >> 56U);
        }
    }
    for (int i = 0; i < count; ++i) {
        letters[i] = alphabet[bytes[i] % (sizeof alphabet - 1)];
    }
}

// A directory that could not be opened for reading is flushed with its whole file system,
// through the file just written there.
bool syncDirectory(const NewFile& file) {
    if (!file.directorySyncs) {
        return syncfs(file.handle) == 0;
    }
    return fsync(file.directory) == 0 || flushUnsupported(errno);
}

// Tries random temporary names until `attempt` makes one that was free, as
// `attempt(file)` does with file.temporary: true once one was made.
bool takeTemporaryName(NewFile& file, bool (*attempt)(NewFile&)) {
    std::memcpy(file.temporary, temporaryPrefix, sizeof temporaryPrefix - 1);
    char* letters = file.temporary + sizeof temporaryPrefix - 1;
    letters[temporaryLetters] = '\0';
    for (int tries = 0; tries < temporaryTries; ++tries) {
        randomLetters(letters, temporaryLetters);
        if (attempt(file)) {
            file.state = NewFileState::Temporary;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool openNamedTemporary(NewFile& file) {
    const mode_t mode = file.old == OldFile::Regular ? closedCreateMode : plainCreateMode;
    file.handle =
        openat(file.directory, file.temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return file.handle >= 0;
}

// File systems and kernels without unnamed files refuse them in one of these ways.
bool unnamedUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// How the file is made first.
enum class Creation : unsigned char {
    Unnamed,   // unnamed (O_TMPFILE) where the file system can, else under a temporary name
    Temporary, // under a temporary name
};

// Makes the file as `creation` says.
bool createFile(NewFile& file, Creation creation) {
    if (creation == Creation::Unnamed) {
        file.handle =
            openat(file.directory, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, plainCreateMode);
        if (file.handle >= 0) {
            file.state = NewFileState::Unnamed;
            return true;
        }
        if (!unnamedUnsupported(errno)) {
            return false;
        }
    }
    return takeTemporaryName(file, openNamedTemporary);
}

// Gives the unnamed file on `handle` the name `name` without replacing anything: through
// its link in /proc, or, where /proc is missing, by its handle alone, which takes
// CAP_DAC_READ_SEARCH.
bool linkUnnamed(const NewFile& file, const char* name) {
    char link[procPathRoom];
    (void)procPathOf(file.handle, nullptr, link);
    if (linkat(AT_FDCWD, link, file.directory, name, AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        return false;
    }
    return linkat(file.handle, "", file.directory, name, AT_EMPTY_PATH) == 0;
}

// Neither way of linking could reach the file, rather than the name being refused.
bool linkUnreachable(int error) {
    return error == ENOENT || error == EPERM;
}

bool linkTemporary(NewFile& file) {
    return linkUnnamed(file, file.temporary);
}

// Puts the finished file under its name without replacing anything. Where the file system
// refuses the flag, a hard link does the same, and the temporary name is then dropped.
bool publishNew(NewFile& file) {
    if (renameat2(file.directory, file.temporary, file.directory, file.name, RENAME_NOREPLACE) ==
        0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (linkat(file.directory, file.temporary, file.directory, file.name, 0) != 0) {
        return false;
    }
    if (unlinkat(file.directory, file.temporary, 0) != 0) {
        const int error = errno;
        (void)unlinkat(file.directory, file.name, 0);
        errno = error;
        return false;
    }
    return true;
}

bool publish(NewFile& file) {
    bool published = false;
    if (file.replacing) {
        published = renameat(file.directory, file.temporary, file.directory, file.name) == 0;
    } else if (file.state == NewFileState::Unnamed) {
        published = linkUnnamed(file, file.name);
    } else {
        published = publishNew(file);
    }
    if (published) {
        file.state = NewFileState::Published;
    }
    return published;
}

// Gives up the file by its state: the temporary name removed, and a new name that was
// published withdrawn, so that a failed run leaves nothing. errno is kept.
OutputStep giveUp(OutputStep step, NewFile& file) {
    const int error = errno;
    if (file.handle >= 0) {
        (void)close(file.handle);
    }
    if (file.state == NewFileState::Temporary) {
        (void)unlinkat(file.directory, file.temporary, 0);
    }
    if (file.state == NewFileState::Published && !file.replacing) {
        (void)unlinkat(file.directory, file.name, 0);
    }
    (void)close(file.directory);
    errno = error;
    return step;
}

// Writes the whole output into the file just made, and flushes it.
bool fill(const NewFile& file, OutputWriter writer, void* context) {
    return writer(file.handle, context) && fsync(file.handle) == 0;
}

// Puts the whole, flushed file under its name; an unnamed file that replaces another is
// first given a temporary name, as a named one is made with, to be renamed from.
OutputStep name(NewFile& file) {
    if (file.state == NewFileState::Unnamed && file.replacing &&
        !takeTemporaryName(file, linkTemporary)) {
        return OutputStep::Create;
    }
    return publish(file) ? OutputStep::None : OutputStep::Publish;
}

// Makes the file, writes the whole output into it and names it: the step that failed, or
// None.
OutputStep make(NewFile& file, Creation creation, OutputWriter writer, void* context) {
    if (!createFile(file, creation)) {
        return OutputStep::Create;
    }
    // before a byte is in it, so that not even a temporary name shows the new output to
    // anyone the old file was closed to
    if (file.old == OldFile::Regular &&
        !keepPermissions(file.directory, file.name, file.oldStatus, file.handle)) {
        return OutputStep::Permissions;
    }
    if (!fill(file, writer, context)) {
        return OutputStep::Write;
    }
    return name(file);
}

} // namespace

bool flushUnsupported(int error) {
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

OutputStep writeNewFile(const char* path, bool replacing, OutputWriter writer, void* context) {
    NewFile file{.state = NewFileState::Closed,
                 .directory = -1,
                 .directorySyncs = true,
                 .handle = -1,
                 .replacing = replacing,
                 .old = OldFile::None,
                 .oldStatus = {},
                 .name = lastComponent(path),
                 .temporary = {}};
    if (!openDirectory(path, file)) {
        return OutputStep::Directory;
    }
    // A symbolic link is replaced by a file made as a new one is: its target is not the old
    // file, and lends the new one nothing.
    if (replacing) {
        file.old = findOldFile(file.directory, file.name, file.oldStatus);
        if (file.old == OldFile::Unknown) {
            return giveUp(OutputStep::Permissions, file);
        }
    }
    OutputStep made = make(file, Creation::Unnamed, writer, context);
    if ((made == OutputStep::Create || made == OutputStep::Publish) &&
        file.state == NewFileState::Unnamed && linkUnreachable(errno)) {
        // Neither way of linking reaches the file (a refusal of the old file's permissions
        // is no such failure): it is written again under a temporary name, as on a file
        // system without unnamed files.
        (void)close(file.handle);
        file.handle = -1;
        file.state = NewFileState::Closed;
        made = make(file, Creation::Temporary, writer, context);
    }
    if (made != OutputStep::None) {
        return giveUp(made, file);
    }
    if (!syncDirectory(file)) {
        return giveUp(OutputStep::SyncDirectory, file);
    }
    const int handle = file.handle;
    file.handle = -1;
    if (close(handle) != 0) {
        return giveUp(OutputStep::Close, file);
    }
    file.state = NewFileState::Done;
    (void)close(file.directory);
    return OutputStep::None;
}

} // namespace cellfit
