/*
 * Writes files so that a replaced name holds either its old content or the whole of the new.
 * createReplacement opens a randomly named temporary beside the target, and finishFile flushes it,
 * closes it, renames it over the target and flushes the directory; createFile opens the final name
 * directly. NewFile carries the handles and names from step to step, and a step that fails once
 * the directory is open goes through abandonFile, which cleans up and keeps errno. Full reads and
 * writes, signal holding and standard stream setup stand beside this.
 */
#include "file/careful_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace cellfit {
namespace {

constexpr mode_t plainCreateMode = 0666;
constexpr char temporaryPrefix[] = ".cellfit-";
constexpr int temporaryLetters = 12;
constexpr int temporaryTries = 100;

// The prefix has 9 characters and the letters are 12, so with the ending zero the array needs at
// least 22 bytes.
static_assert(sizeof temporaryPrefix - 1 + temporaryLetters < sizeof NewFile{}.temporary);

// One slot for the whole process: a second holdSignals before releaseSignals would store the full
// mask here, and the release would then unblock nothing.
sigset_t maskBeforeHold;

bool isOpen(int handle) {
    return fcntl(handle, F_GETFD) != -1 || errno != EBADF;
}

const char* lastComponent(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

// Opens the directory that `path` names its file in. One that may be written and searched
// but not read can only be opened as a path: renames work there, a flush does not.
bool openDirectory(const char* path, NewFile& file) {
    char directory[PATH_MAX];
    // The length takes in the slash, so "/a" gives "/" and "dir/a" gives "dir/"; a bare name gives
    // length 0 and so ".".
    const std::size_t length = static_cast<std::size_t>(lastComponent(path) - path);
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
    // A short result counts as failure too. The fallback need only make names differ, since O_EXCL
    // catches a clash.
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                            (static_cast<unsigned long>(now.tv_sec) << 20U) ^
                            static_cast<unsigned long>(getpid());
        for (unsigned char& byte : bytes) {
            mix = mix * 6364136223846793005UL + 1442695040888963407UL;
            byte = static_cast<unsigned char>(mix >> 56U);
        }
    }
    // `count` must not exceed temporaryLetters, the size of `bytes`. A byte of 200 gives 200 % 62
    // = 14, the letter 'O'.
    for (int i = 0; i < count; ++i) {
        letters[i] = alphabet[bytes[i] % (sizeof alphabet - 1)];
    }
}

// File systems that cannot flush a directory say so; that is no failure of the file.
bool directoryFlushUnsupported(int error) {
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

bool syncDirectory(const NewFile& file) {
    return !file.directorySyncs || fsync(file.directory) == 0 || directoryFlushUnsupported(errno);
}

// Sets up `file` for `path`, with nothing open but its directory. False if that cannot be
// opened.
bool beginFile(const char* path, bool replacing, NewFile& file) {
    file.handle = -1;
    file.replacing = replacing;
    // Points into `path`, which must therefore outlive `file`.
    file.name = lastComponent(path);
    file.temporary[0] = '\0';
    return openDirectory(path, file);
}

FileStep failAt(FileStep step, NewFile& file) {
    abandonFile(file);
    return step;
}

} // namespace

bool openStandardStreams() {
    for (int handle = STDIN_FILENO; handle <= STDERR_FILENO; ++handle) {
        // The lowest free descriptor is this one, since those below it are open.
        if (!isOpen(handle) && open("/dev/null", O_RDWR) != handle) {
            return false;
        }
    }
    return true;
}

// Loops because a pipe may give less than was asked: with room left, reads of 4096, 4096, 256 and
// 0 return 8448. An error after some bytes still returns -1, not the partial count.
ssize_t readFully(int handle, unsigned char* buffer, std::size_t capacity) {
    std::size_t count = 0;
    while (count < capacity) {
        const ssize_t got = read(handle, buffer + count, capacity - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(count);
}

bool writeAll(int handle, const void* bytes, std::size_t count) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(handle, next, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        // Taking zero as progress could loop forever, and errno need not be set for it, so EIO
        // gives the caller a reason.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

void holdSignals() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &maskBeforeHold);
}

// Puts back the earlier mask rather than an empty one, so a signal blocked before the hold stays
// blocked.
void releaseSignals() {
    sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

FileStep createFile(const char* path, NewFile& file) {
    if (!beginFile(path, false, file)) {
        return FileStep::Directory;
    }
    // O_EXCL: a file that is there already, or a link to one that is not, is never used.
    file.handle =
        openat(file.directory, file.name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, plainCreateMode);
    if (file.handle < 0) {
        return failAt(FileStep::Create, file);
    }
    return FileStep::None;
}

FileStep createReplacement(const char* path, NewFile& file) {
    if (!beginFile(path, true, file)) {
        return FileStep::Directory;
    }
    std::memcpy(file.temporary, temporaryPrefix, sizeof temporaryPrefix - 1);
    char* letters = file.temporary + sizeof temporaryPrefix - 1;
    letters[temporaryLetters] = '\0';
    // A name already taken gets new letters, up to 100 times; another error would likely recur, so
    // it ends the loop at once.
    for (int tries = 0; file.handle < 0 && tries < temporaryTries; ++tries) {
        randomLetters(letters, temporaryLetters);
        file.handle = openat(file.directory, file.temporary,
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, plainCreateMode);
        if (file.handle < 0 && errno != EEXIST) {
            break;
        }
    }
    if (file.handle < 0) {
        file.temporary[0] = '\0'; // nothing of ours to remove
        return failAt(FileStep::Create, file);
    }
    return FileStep::None;
}

FileStep finishFile(NewFile& file) {
    // Flushed before the rename, or a crash could leave the target's name on a file whose data
    // never reached the disk.
    if (fsync(file.handle) != 0) {
        return failAt(FileStep::Write, file);
    }
    const int handle = file.handle;
    // Cleared before close, so that abandonFile does not close the number again if close fails;
    // Linux frees it even then.
    file.handle = -1;
    if (close(handle) != 0) {
        return failAt(FileStep::Close, file);
    }
    if (file.replacing &&
        renameat(file.directory, file.temporary, file.directory, file.name) != 0) {
        return failAt(FileStep::Rename, file);
    }
    file.replacing = false; // the temporary name is gone now
    // The new file is already in place, so a failure here is reported but does not bring the old
    // one back.
    if (!syncDirectory(file)) {
        return failAt(FileStep::SyncDirectory, file);
    }
    close(file.directory);
    file.directory = -1;
    return FileStep::None;
}

FileStep writeWholeFile(const char* path, bool replace, const void* bytes, std::size_t count) {
    NewFile file{};
    const FileStep created = replace ? createReplacement(path, file) : createFile(path, file);
    if (created != FileStep::None) {
        return created;
    }
    if (!writeAll(file.handle, bytes, count)) {
        return failAt(FileStep::Write, file);
    }
    return finishFile(file);
}

void abandonFile(NewFile& file) {
    // Saved first, since close and unlinkat may overwrite the cause the caller will report.
    const int error = errno;
    if (file.handle >= 0) {
        close(file.handle);
        file.handle = -1;
    }
    // Must come before the directory is closed, as the temporary name is relative to it.
    if (file.replacing && file.temporary[0] != '\0') {
        unlinkat(file.directory, file.temporary, 0);
    }
    if (file.directory >= 0) {
        close(file.directory);
        file.directory = -1;
    }
    errno = error;
}

} // namespace cellfit
