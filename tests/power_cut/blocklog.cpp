// blocklog IMAGE LOG MOUNTPOINT: serves IMAGE as the one file "disk" of a FUSE file system
// at MOUNTPOINT, and appends each write, zeroed range and flush it is sent to LOG, in the
// order it takes them, before it passes them on to IMAGE. A loop device over "disk" then
// shows a file system's every block write and barrier. Single-threaded and uncached, so
// that the log's order is the order in which the kernel sent them.
//
// LOG is a sequence of records: a header of kind, offset and length (three little-endian
// 64-bit numbers), followed for a write by its bytes.
#define FUSE_USE_VERSION 31

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fuse.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum RecordKind : std::uint64_t { Write = 1, Flush = 2, Zero = 3 };

struct Disk {
    int image;
    int log;
    off_t size;
};
Disk disk{-1, -1, 0};

constexpr char diskPath[] = "/disk";

bool writeWhole(int handle, const void* bytes, size_t count) {
    const auto* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(handle, next, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// The log must be whole for the test to mean anything: a record it cannot take ends the
// file system, rather than going missing.
void logRecord(RecordKind kind, off_t offset, size_t length, const void* bytes) {
    const std::uint64_t header[3] = {kind, static_cast<std::uint64_t>(offset), length};
    if (!writeWhole(disk.log, header, sizeof header) ||
        (bytes != nullptr && !writeWhole(disk.log, bytes, length))) {
        std::perror("blocklog: log");
        _exit(1);
    }
}

int getattrOp(const char* path, struct stat* st, fuse_file_info* /*file*/) {
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, diskPath) == 0) {
        st->st_mode = S_IFREG | 0600;
        st->st_nlink = 1;
        st->st_size = disk.size;
        return 0;
    }
    return -ENOENT;
}

int readdirOp(const char* path, void* buffer, fuse_fill_dir_t fill, off_t /*offset*/,
              fuse_file_info* /*file*/, fuse_readdir_flags /*flags*/) {
    if (std::strcmp(path, "/") != 0) {
        return -ENOENT;
    }
    fill(buffer, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    fill(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    fill(buffer, diskPath + 1, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int openOp(const char* path, fuse_file_info* file) {
    if (std::strcmp(path, diskPath) != 0) {
        return -ENOENT;
    }
    file->direct_io = 1; // every write reaches the log, none waits in a cache
    file->keep_cache = 0;
    return 0;
}

int readOp(const char* /*path*/, char* buffer, size_t size, off_t offset,
           fuse_file_info* /*file*/) {
    const ssize_t got = pread(disk.image, buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int writeOp(const char* /*path*/, const char* bytes, size_t size, off_t offset,
            fuse_file_info* /*file*/) {
    if (offset < 0 || offset + static_cast<off_t>(size) > disk.size) {
        return -ENOSPC;
    }
    logRecord(Write, offset, size, bytes);
    const ssize_t written = pwrite(disk.image, bytes, size, offset);
    return written < 0 ? -errno : static_cast<int>(written);
}

int fsyncOp(const char* /*path*/, int /*dataOnly*/, fuse_file_info* /*file*/) {
    logRecord(Flush, 0, 0, nullptr);
    return 0;
}

// A discard or a zeroed range reads back as zeros, as the loop device makes it.
int fallocateOp(const char* /*path*/, int mode, off_t offset, off_t length,
                fuse_file_info* /*file*/) {
    if ((mode & (FALLOC_FL_PUNCH_HOLE | FALLOC_FL_ZERO_RANGE)) == 0) {
        return -EOPNOTSUPP;
    }
    if (offset < 0 || length < 0 || offset + length > disk.size) {
        return -EINVAL;
    }
    logRecord(Zero, offset, static_cast<size_t>(length), nullptr);
    if (fallocate(disk.image, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, length) != 0) {
        return -errno;
    }
    return 0;
}

void* initOp(fuse_conn_info* /*connection*/, fuse_config* config) {
    config->direct_io = 1;
    config->kernel_cache = 0;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: blocklog image log mountpoint\n");
        return 2;
    }
    disk.image = open(argv[1], O_RDWR | O_CLOEXEC);
    disk.log = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    struct stat image {};
    if (disk.image < 0 || disk.log < 0 || fstat(disk.image, &image) != 0) {
        std::perror("blocklog");
        return 1;
    }
    disk.size = image.st_size;

    fuse_operations operations{};
    operations.getattr = getattrOp;
    operations.readdir = readdirOp;
    operations.open = openOp;
    operations.read = readOp;
    operations.write = writeOp;
    operations.fsync = fsyncOp;
    operations.fallocate = fallocateOp;
    operations.init = initOp;
    char program[] = "blocklog";
    char foreground[] = "-f";
    char singleThreaded[] = "-s";
    char options[] = "-o";
    char optionList[] = "allow_other,fsname=blocklog,subtype=blocklog";
    char* fuseArguments[] = {program,    foreground, singleThreaded, options,
                             optionList, argv[3],    nullptr};
    return fuse_main(6, fuseArguments, &operations, nullptr);
}
