// What must hold for any bytes a companion reads as a font file: packed data is unpacked
// within its bound and never past it, the same bytes whatever the room, as long as they
// fit; what is unpacked whole is what the packer's own command-line tool unpacks (bzip2,
// xz, zstd, gzip -dc), bytes passed over after it or not; and a codepage file's chosen font lies
// within its bytes.
#include "fuzz/program_run.h"
#include "psf/codepage.h"
#include "unpack/unpack.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace cellfit;
using harness::check;
using harness::scratchPath;

namespace {

constexpr std::size_t room = std::size_t{1} << 16U;

// Unpacks into a buffer of exactly `capacity` bytes, so that a write past it is caught.
UnpackResult unpackInto(Packing packing, const std::uint8_t* data, std::size_t size,
                        std::size_t capacity, std::unique_ptr<unsigned char[]>& out,
                        std::size_t& unpacked, std::size_t& ignored) {
    out.reset(new unsigned char[capacity == 0 ? 1 : capacity]);
    return unpack(packing, data, size, out.get(), capacity, unpacked, ignored);
}

// What the packer's tool unpacks `data` to, or false where it refuses it: the tool is
// started on its own, its input and output files in the target's directory. Of what it
// writes, one byte more than the room is read, enough to tell that it is more.
bool toolUnpacks(Packing packing, const std::uint8_t* data, std::size_t size,
                 std::unique_ptr<unsigned char[]>& out, std::size_t& unpacked) {
    const std::string input = scratchPath("packed");
    const std::string output = scratchPath("unpacked");
    harness::writeFile(input, std::string(data, data + size));
    const char* tool = packingName(packing); // each packing is named as its tool is called
    char* const argv[] = {const_cast<char*>(tool), const_cast<char*>("-dcq"), nullptr};
    char* const envp[] = {nullptr};
    const int status = harness::runProgram(
        tool, argv, envp,
        {.input = input.c_str(), .output = output.c_str(), .errors = "/dev/null"});
    std::FILE* unpackedFile = std::fopen(output.c_str(), "rb");
    check(unpackedFile != nullptr, "the tool's output");
    out.reset(new unsigned char[room + 1]);
    unpacked = std::fread(out.get(), 1, room + 1, unpackedFile);
    (void)std::fclose(unpackedFile);
    (void)std::remove(output.c_str()); // a bomb's output is large
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (isCodepageFile(data, size)) {
        for (const unsigned height : {8U, 14U, 16U}) {
            const PsfFont font = codepageFont(data, height);
            check(font.glyphTable >= data &&
                      font.glyphTable + std::size_t{256} * height <= data + size,
                  "a codepage file's font within its bytes");
        }
    }
    const Packing packing = packingOf(data, size);
    if (packing == Packing::None) {
        return 0;
    }
    std::unique_ptr<unsigned char[]> out;
    std::size_t unpacked = 0;
    std::size_t ignored = 0;
    const UnpackResult result = unpackInto(packing, data, size, room, out, unpacked, ignored);
    check(unpacked <= room && ignored <= size && result != UnpackResult::NoLibrary,
          "unpacked within the room, its library loaded");
    if (result != UnpackResult::Done) {
        return 0;
    }
    // the same bytes in a buffer of exactly their size; one byte less is too little
    const std::size_t exactRoom = unpacked;
    std::unique_ptr<unsigned char[]> exact;
    std::size_t exactSize = 0;
    std::size_t exactIgnored = 0;
    check(unpackInto(packing, data, size, exactRoom, exact, exactSize, exactIgnored) ==
                  UnpackResult::Done &&
              exactSize == unpacked && exactIgnored == ignored &&
              std::memcmp(exact.get(), out.get(), unpacked) == 0,
          "the same bytes in a buffer of their size");
    if (exactRoom != 0) {
        check(unpackInto(packing, data, size, exactRoom - 1, exact, exactSize, exactIgnored) ==
                  UnpackResult::TooBig,
              "one byte less is too little");
    }
    std::unique_ptr<unsigned char[]> theirs;
    std::size_t theirSize = 0;
    // Bytes passed over after the data the tool may refuse, with a failing status, but only
    // once it has written out all it unpacked before them; or it may go on to unpack them,
    // as zstd's tool unpacks gzip or xz data after its frames.
    const bool toolDone = toolUnpacks(packing, data, size, theirs, theirSize);
    check(ignored == 0 ? toolDone && theirSize == unpacked : theirSize >= unpacked,
          "as much as the packer's tool unpacks");
    check(std::memcmp(theirs.get(), out.get(), unpacked) == 0, "what the packer's tool unpacks");
    return 0;
}
