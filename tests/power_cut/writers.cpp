// writer WAY SOURCE TARGET: puts the bytes of SOURCE into TARGET in one of the ways a
// program may write a file, most of them wrong, so that the power-cut test can show that
// it tells them apart:
// - correct: an unnamed file (O_TMPFILE) written and flushed, then linked as TARGET where
//   that was new, or else under a temporary name no other file has and renamed onto TARGET,
//   and the directory flushed;
// - truncate, truncate-fsync: TARGET rewritten in place, with or without its flush;
// - erase: TARGET removed, then made anew and flushed;
// - rename-unflushed: a temporary file of a name no other file has, written, renamed onto
//   TARGET before it is flushed, and the directory flushed;
// - no-directory-flush: as rename-unflushed, with the file flushed, but not the directory;
// - fixed-temporary: as rename-unflushed, with the file flushed, but under the name
//   TARGET.tmp, whatever is there.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool writeWhole(int handle, const std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(handle, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool readWhole(const char* path, std::vector<char>& bytes) {
    const int handle = open(path, O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return false;
    }
    char block[65536];
    ssize_t got = 0;
    while ((got = read(handle, block, sizeof block)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    return close(handle) == 0 && got == 0;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool flushDirectory(const std::string& path) {
    const int directory = open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return directory >= 0 && fsync(directory) == 0 && close(directory) == 0;
}

// Writes a file at `path`, flushed or not; `flags` add to O_WRONLY | O_CREAT.
bool writeFile(const std::string& path, int flags, const std::vector<char>& bytes, bool flush) {
    const int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    return handle >= 0 && writeWhole(handle, bytes) && (!flush || fsync(handle) == 0) &&
           close(handle) == 0;
}

std::string uniqueTemporary(const std::string& target) {
    return directoryOf(target) + "/.writer-" + std::to_string(getpid());
}

bool throughTemporary(const std::string& temporary, const std::string& target,
                      const std::vector<char>& bytes, int flags, bool flushFile,
                      bool flushDirectoryAfter) {
    return writeFile(temporary, flags, bytes, flushFile) &&
           rename(temporary.c_str(), target.c_str()) == 0 &&
           (!flushDirectoryAfter || flushDirectory(target));
}

bool throughUnnamed(const std::string& target, const std::vector<char>& bytes) {
    const int handle = open(directoryOf(target).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
    if (handle < 0 || !writeWhole(handle, bytes) || fsync(handle) != 0) {
        return false;
    }
    const std::string link = "/proc/self/fd/" + std::to_string(handle);
    const bool replacing = access(target.c_str(), F_OK) == 0;
    const std::string name = replacing ? uniqueTemporary(target) : target;
    return linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 &&
           (!replacing || rename(name.c_str(), target.c_str()) == 0) && close(handle) == 0 &&
           flushDirectory(target);
}

bool writeAWay(const std::string& way, const std::string& target, const std::vector<char>& bytes) {
    if (way == "correct") {
        return throughUnnamed(target, bytes);
    }
    if (way == "truncate") {
        return writeFile(target, O_TRUNC, bytes, false);
    }
    if (way == "truncate-fsync") {
        return writeFile(target, O_TRUNC, bytes, true) && flushDirectory(target);
    }
    if (way == "erase") {
        return (unlink(target.c_str()) == 0 || errno == ENOENT) &&
               writeFile(target, O_EXCL, bytes, true) && flushDirectory(target);
    }
    if (way == "rename-unflushed") {
        return throughTemporary(uniqueTemporary(target), target, bytes, O_EXCL, false, true);
    }
    if (way == "no-directory-flush") {
        return throughTemporary(uniqueTemporary(target), target, bytes, O_EXCL, true, false);
    }
    if (way == "fixed-temporary") {
        return throughTemporary(target + ".tmp", target, bytes, O_TRUNC, true, true);
    }
    errno = EINVAL;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: writer way source target\n");
        return 2;
    }
    std::vector<char> bytes;
    if (!readWhole(argv[2], bytes) || !writeAWay(argv[1], argv[3], bytes)) {
        std::fprintf(stderr, "writer %s: %s: %s\n", argv[1], argv[3], std::strerror(errno));
        return 1;
    }
    return 0;
}
