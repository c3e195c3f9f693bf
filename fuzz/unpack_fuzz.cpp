// What must hold for any bytes a companion reads as a font file: packed data is unpacked
// within its bound and never past it, the same bytes whatever the room, as long as they
// fit; what is unpacked whole is what the packer's own command-line tool unpacks (bzip2,
// xz, zstd, gzip -dc); and a codepage file's chosen font lies within its bytes.
#include "psf/codepage.h"
#include "unpack/unpack.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// What the packer's tool unpacks `data` to, or false where it refuses it.
bool toolUnpacks(Packing packing, const std::uint8_t* data, std::size_t size,
                 std::unique_ptr<unsigned char[]>& out, std::size_t& unpacked) {
    char name[] = "/tmp/unpack-fuzz-XXXXXX";
    const int file = mkstemp(name);
    check(file >= 0);
    check(write(file, data, size) == static_cast<ssize_t>(size));
    (void)close(file);
    const char* tool = packing == Packing::Gzip    ? "gzip -dc"
                       : packing == Packing::Bzip2 ? "bzip2 -dc"
                       : packing == Packing::Xz    ? "xz -dc"
                                                   : "zstd -dcq";
    char command[96];
    (void)std::snprintf(command, sizeof command, "%s <%s 2>/dev/null", tool, name);
    FILE* pipe = popen(command, "r");
    check(pipe != nullptr);
    out.reset(new unsigned char[room + 1]);
    unpacked = std::fread(out.get(), 1, room + 1, pipe);
    const int status = pclose(pipe);
    (void)unlink(name);
    return status == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (isCodepageFile(data, size)) {
        for (const unsigned height : {8U, 14U, 16U}) {
            const PsfFont font = codepageFont(data, height);
            check(font.glyphTable >= data && font.glyphTable + 256 * height <= data + size);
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
    std::unique_ptr<unsigned char[]> exact;
    std::size_t again = 0;
    check(unpackInto(packing, data, size, unpacked, exact, again) == UnpackResult::Done &&
          again == unpacked && std::memcmp(exact.get(), out.get(), unpacked) == 0);
    if (unpacked != 0) {
        check(unpackInto(packing, data, size, unpacked - 1, exact, again) == UnpackResult::TooBig);
    }
    std::unique_ptr<unsigned char[]> theirs;
    std::size_t theirSize = 0;
    check(toolUnpacks(packing, data, size, theirs, theirSize) && theirSize == unpacked &&
          std::memcmp(theirs.get(), out.get(), unpacked) == 0);
    return 0;
}
