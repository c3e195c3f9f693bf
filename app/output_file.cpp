#include "app/output_file.h"

#include "app/messages.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cellfit {
namespace {

constexpr mode_t plainCreateMode = 0666;

// Writes every byte, then waits until they are on the disk, so that a full or failing
// file system is a write error here and not a surprise at close.
bool writeAll(int handle, const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(handle, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return fsync(handle) == 0;
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The directory part of `path`, up to and including its last '/', with a name pattern
// for mkstemp behind it. False when that does not fit.
bool makeTemporaryPattern(const char* path, char (&pattern)[PATH_MAX]) {
    static constexpr char name[] = ".cellfit-XXXXXX";
    const char* slash = std::strrchr(path, '/');
    const std::size_t dirLength = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
    if (dirLength + sizeof name > sizeof pattern) {
        return false;
    }
    std::memcpy(pattern, path, dirLength);
    std::memcpy(pattern + dirLength, name, sizeof name);
    return true;
}

// Refusals by the directory, where erasing the old file would fail just the same.
bool directoryRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Keeps an interrupt from ending the run while a temporary file exists.
void holdInterrupts(bool hold) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGQUIT);
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &signals, nullptr);
}

[[noreturn]] void discardAndFail(const char* temporary, Message message, const char* outfile) {
    unlink(temporary);
    failOn(message, outfile);
}

} // namespace

void writeNewFile(const char* outfile, const FontImage& font) {
    // O_EXCL: a file that turned up since the existence test, or one that exists but
    // could not be opened for it, is never replaced without the question.
    const int handle = open(outfile, O_WRONLY | O_CREAT | O_EXCL, plainCreateMode);
    if (handle < 0) {
        failOn(Message::CannotCreate, outfile);
    }
    if (!writeAll(handle, font.bytes, fontBytes(font.height))) {
        failOn(Message::WriteError, outfile);
    }
    if (close(handle) != 0) {
        failOn(Message::CannotClose, outfile);
    }
}

void replaceFile(const char* outfile, const FontImage& font) {
    char temporary[PATH_MAX];
    if (!makeTemporaryPattern(outfile, temporary)) {
        failOn(Message::CannotRecreate, outfile);
    }
    holdInterrupts(true);
    const int handle = mkstemp(temporary);
    if (handle < 0) {
        failOn(directoryRefused(errno) ? Message::CannotErase : Message::CannotRecreate, outfile);
    }
    if (fchmod(handle, plainCreateMode & ~currentUmask()) != 0) {
        discardAndFail(temporary, Message::CannotRecreate, outfile);
    }
    if (!writeAll(handle, font.bytes, fontBytes(font.height))) {
        discardAndFail(temporary, Message::WriteError, outfile);
    }
    if (close(handle) != 0) {
        discardAndFail(temporary, Message::CannotClose, outfile);
    }
    if (rename(temporary, outfile) != 0) {
        discardAndFail(temporary, Message::CannotErase, outfile);
    }
    holdInterrupts(false);
}

} // namespace cellfit
