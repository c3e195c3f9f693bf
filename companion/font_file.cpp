#include "companion/font_file.h"

#include "companion/report.h"
#include "companion/stream_names.h"
#include "file/whole_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace cellfit {
namespace {

// The whole file open on `handle`, which is left open.
FontFileProblem readFontFrom(int handle, FontBuffer& buffer, FontFile& file) {
    unsigned char* packedBytes = buffer.packed;
    const ssize_t count = readFully(handle, packedBytes, sizeof buffer.packed);
    if (count < 0) {
        return FontFileProblem::CannotRead;
    }
    const auto size = static_cast<std::size_t>(count);
    file = FontFile{packedBytes, size, packingOf(packedBytes, size), 0, UnpackResult::Done};
    if (size > maxFontFileBytes) {
        return FontFileProblem::TooBig;
    }
    if (file.packing == Packing::None) {
        return FontFileProblem::None;
    }
    file.unpacking = unpack(file.packing, packedBytes, size, buffer.unpacked, maxFontFileBytes,
                            file.size, file.ignoredBytes);
    if (file.unpacking != UnpackResult::Done) {
        return FontFileProblem::NotUnpacked;
    }
    file.bytes = buffer.unpacked;
    return FontFileProblem::None;
}

} // namespace

FontFileProblem readFontFile(const char* path, FontBuffer& buffer, FontFile& file) {
    if (namesStandardStream(path)) {
        return readFontFrom(STDIN_FILENO, buffer, file);
    }
    const int handle = open(path, O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return FontFileProblem::CannotRead;
    }
    const FontFileProblem problem = readFontFrom(handle, buffer, file);
    // close can change errno, which the caller needs to explain CannotRead, so it is kept across
    // the call.
    const int error = errno;
    (void)close(handle); // read only: all it read is in hand
    errno = error;
    return problem;
}

void describeFontFileProblem(FontFileProblem problem, const FontFile& file, char* text,
                             std::size_t room) {
    const char* kind = packingName(file.packing);
    const UnpackResult unpacking =
        problem == FontFileProblem::TooBig ? UnpackResult::TooBig : file.unpacking;
    switch (unpacking) {
    case UnpackResult::TooBig:
        (void)std::snprintf(text, room, "bigger than %zu MiB, packed or unpacked", maxFontFileMiB);
        return;
    case UnpackResult::Corrupt:
        (void)std::snprintf(text, room, "corrupt %s data", kind);
        return;
    case UnpackResult::Truncated:
        (void)std::snprintf(text, room, "truncated %s data", kind);
        return;
    case UnpackResult::OverLimit:
        (void)std::snprintf(text, room,
                            "%s data that needs more than %u MiB to unpack, more than %s allows",
                            kind, xzMemoryLimitMiB, commandName);
        return;
    case UnpackResult::NoLibrary:
        (void)std::snprintf(text, room, "%s data, and %s, which unpacks it, cannot be loaded", kind,
                            libraryOf(file.packing));
        return;
    case UnpackResult::Done:
        break;
    }
    (void)std::snprintf(text, room, "cannot be read");
}

} // namespace cellfit
