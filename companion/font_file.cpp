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
    file = FontFile{packedBytes, size, packingOf(packedBytes, size), 0};
    if (size > maxFontFileBytes) {
        return FontFileProblem::TooBig;
    }
    if (file.packing == Packing::None) {
        return FontFileProblem::None;
    }
    switch (unpack(file.packing, packedBytes, size, buffer.unpacked, maxFontFileBytes, file.size,
                   file.ignoredBytes)) {
    case UnpackResult::Done:
        file.bytes = buffer.unpacked;
        return FontFileProblem::None;
    case UnpackResult::TooBig:
        return FontFileProblem::TooBig;
    case UnpackResult::Truncated:
        return FontFileProblem::Truncated;
    case UnpackResult::OverLimit:
        return FontFileProblem::OverLimit;
    case UnpackResult::NoLibrary:
        return FontFileProblem::NoLibrary;
    case UnpackResult::Corrupt:
        break;
    }
    return FontFileProblem::Corrupt;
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
    const int error = errno;
    (void)close(handle); // read only: all it read is in hand
    errno = error;
    return problem;
}

void describeFontFileProblem(FontFileProblem problem, Packing packing, char* text, std::size_t room) {
    const char* kind = packingName(packing);
    switch (problem) {
    case FontFileProblem::TooBig:
        (void)std::snprintf(text, room, "bigger than 4 MiB, packed or unpacked");
        return;
    case FontFileProblem::Corrupt:
        (void)std::snprintf(text, room, "corrupt %s data", kind);
        return;
    case FontFileProblem::Truncated:
        (void)std::snprintf(text, room, "truncated %s data", kind);
        return;
    case FontFileProblem::OverLimit:
        (void)std::snprintf(text, room,
                            "%s data that needs more than %u MiB to unpack, more than %s allows",
                            kind, xzMemoryLimitMiB, commandName);
        return;
    case FontFileProblem::NoLibrary:
        (void)std::snprintf(text, room, "%s data, and %s, which unpacks it, cannot be loaded", kind,
                            libraryOf(packing));
        return;
    case FontFileProblem::None:
    case FontFileProblem::CannotRead:
        break;
    }
    (void)std::snprintf(text, room, "cannot be read");
}

} // namespace cellfit
