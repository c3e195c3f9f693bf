// What must hold for any bytes a companion reads as a font file: packed data is unpacked
// within its bound and never past it, the same bytes whatever the room, as long as they
// fit; what is unpacked whole is what the packer's own command-line tool unpacks (bzip2,
// xz, zstd, gzip -dc), but for a zstd block larger than its frame's window, which only the
// tool refuses; and a codepage file's chosen font lies within its bytes.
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

// How the packer's tool took the data.
enum class ToolResult { Unpacked, Refused, BlockOverWindow };

// zstd's tool decodes a frame through a buffer of the frame's window, so it refuses a block
// larger than the window, as the format says a block may not be; the one-call decoder
// writes into the caller's buffer and reads such a block as the frame describes it. The
// tool tells it as its own buffer being too small.
bool refusedBlockOverWindow(Packing packing, const char* messages) {
    char told[512] = {};
    std::FILE* file = std::fopen(messages, "rb");
    check(file != nullptr);
    const std::size_t length = std::fread(told, 1, sizeof told - 1, file);
    (void)std::fclose(file);
    told[length] = '\0';
    return packing == Packing::Zstd &&
           std::strstr(told, "Decoding error (36) : Destination buffer is too small") != nullptr;
}

// What the packer's tool unpacks `data` to, or how it refused it: the tool is started on its
// own, its input, output and messages in files in the temporary directory.
ToolResult toolUnpacks(Packing packing, const std::uint8_t* data, std::size_t size,
                       std::unique_ptr<unsigned char[]>& out, std::size_t& unpacked) {
    char input[] = "/tmp/unpack-fuzz-in-XXXXXX";
    char output[] = "/tmp/unpack-fuzz-out-XXXXXX";
    char messages[] = "/tmp/unpack-fuzz-err-XXXXXX";
    const int file = mkstemp(input);
    const int result = mkstemp(output);
    const int told = mkstemp(messages);
    check(file >= 0 && result >= 0 && told >= 0);
    check(write(file, data, size) == static_cast<ssize_t>(size));
    (void)close(file);
    (void)close(result);
    (void)close(told);
    const char* tool = packing == Packing::Gzip    ? "gzip"
                       : packing == Packing::Bzip2 ? "bzip2"
                       : packing == Packing::Xz    ? "xz"
                                                   : "zstd";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, messages, O_WRONLY | O_TRUNC, 0);
    // zstd's tool refuses a frame that declares a window over 128 MiB, which the one-call
    // decoder needs no room for: --long=31 lifts the tool's limit to the format's
    const bool zstd = packing == Packing::Zstd;
    char* const argv[] = {const_cast<char*>(tool), const_cast<char*>("-dcq"),
                          zstd ? const_cast<char*>("--long=31") : nullptr, nullptr};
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
    const bool blockOverWindow = refusedBlockOverWindow(packing, messages);
    (void)unlink(input);
    (void)unlink(output);
    (void)unlink(messages);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ToolResult::Unpacked;
    }
    return blockOverWindow ? ToolResult::BlockOverWindow : ToolResult::Refused;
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
    const ToolResult tool = toolUnpacks(packing, data, size, theirs, theirSize);
    if (tool == ToolResult::BlockOverWindow) {
        return 0;
    }
    check(tool == ToolResult::Unpacked && theirSize == unpacked &&
          std::memcmp(theirs.get(), out.get(), unpacked) == 0);
    return 0;
}
