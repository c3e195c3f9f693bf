// What must hold for any bytes a companion reads as a font file: packed data is unpacked
// within its bound and never past it, the same bytes whatever the room, as long as they
// fit; what is unpacked whole is what the packer's own command-line tool unpacks (bzip2,
// xz, zstd, gzip -dc); and a codepage file's chosen font lies within its bytes.
#include "psf/codepage.h"
#include "unpack/unpack.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cellfit;

namespace {

constexpr std::size_t room = std::size_t{1} << 16U;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Unpacks into a buffer of exactly `capacity` bytes, so that a write past it is caught.
UnpackResult unpackInto(Packing packing, const std::uint8_t* data, std::size_t size,
                        std::size_t capacity, std::unique_ptr<unsigned char[]>& out,
                        std::size_t& unpacked) {
    out.reset(new unsigned char[capacity == 0 ? 1 : capacity]);
    return unpack(packing, data, size, out.get(), capacity, unpacked);
}

// What the packer's tool unpacks `data` to, or false where it refuses it: the tool is
// started on its own, its input and output files in the temporary directory.
bool toolUnpacks(Packing packing, const std::uint8_t* data, std::size_t size,
                 std::unique_ptr<unsigned char[]>& out, std::size_t& unpacked) {
    char input[] = "/tmp/unpack-fuzz-in-XXXXXX";
    char output[] = "/tmp/unpack-fuzz-out-XXXXXX";
    const int file = mkstemp(input);
    const int result = mkstemp(output);
    check(file >= 0 && result >= 0);
    check(write(file, data, size) == static_cast<ssize_t>(size));
    (void)close(file);
    (void)close(result);
    const char* tool = packing == Packing::Gzip    ? "gzip"
                       : packing == Packing::Bzip2 ? "bzip2"
                       : packing == Packing::Xz    ? "xz"
                                                   : "zstd";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(tool), const_cast<char*>("-dcq"), nullptr};
    char* const envp[] = {nullptr};
    pid_t pid = 0;
    check(posix_spawnp(&pid, tool, &actions, nullptr, argv, envp) == 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        check(errno == EINTR);
    }
    std::FILE* unpackedFile = std::fopen(output, "rb");
    check(unpackedFile != nullptr);
    out.reset(new unsigned char[room + 1]);
    unpacked = std::fread(out.get(), 1, room + 1, unpackedFile);
    (void)std::fclose(unpackedFile);
    (void)unlink(input);
    (void)unlink(output);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (isCodepageFile(data, size)) {
        for (const unsigned height : {8U, 14U, 16U}) {
            const PsfFont font = codepageFont(data, height);
            check(font.glyphTable >= data &&
                  font.glyphTable + std::size_t{256} * height <= data + size);
        }
    }
    const Packing packing = packingOf(data, size);
    if (packing == Packing::None) {
        return 0;
    }
    std::unique_ptr<unsigned char[]> out;
    std::size_t unpacked = 0;
    const UnpackResult result = unpackInto(packing, data, size, room, out, unpacked);
    check(unpacked <= room && result != UnpackResult::NoLibrary);
    if (result != UnpackResult::Done) {
        return 0;
    }
    // the same bytes in a buffer of exactly their size; one byte less is too little
    const std::size_t exactRoom = unpacked;
    std::unique_ptr<unsigned char[]> exact;
    std::size_t exactSize = 0;
    check(unpackInto(packing, data, size, exactRoom, exact, exactSize) == UnpackResult::Done &&
          exactSize == unpacked && std::memcmp(exact.get(), out.get(), unpacked) == 0);
    if (exactRoom != 0) {
        check(unpackInto(packing, data, size, exactRoom - 1, exact, exactSize) ==
              UnpackResult::TooBig);
    }
    std::unique_ptr<unsigned char[]> theirs;
    std::size_t theirSize = 0;
    check(toolUnpacks(packing, data, size, theirs, theirSize) && theirSize == unpacked &&
          std::memcmp(theirs.get(), out.get(), unpacked) == 0);
    return 0;
}
