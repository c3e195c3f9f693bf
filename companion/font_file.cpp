#include "companion/font_file.h"

#include "companion/report.h"
#include "companion/stream_names.h"
#include "file/whole_io.h"
#include "gzip/gzip_data.h"

#include <cerrno>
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
    file = FontFile{packedBytes, size, isGzip(packedBytes, size)};
    if (size > maxFontFileBytes) {
        return FontFileProblem::TooBig;
    }
    if (!file.gzipped) {
        return FontFileProblem::None;
    }
    switch (gunzip(packedBytes, size, buffer.unpacked, maxFontFileBytes, file.size)) {
    case GunzipResult::Done:
        file.bytes = buffer.unpacked;
        return FontFileProblem::None;
    case GunzipResult::TooBig:
        return FontFileProblem::TooBig;
    case GunzipResult::Truncated:
        return FontFileProblem::Truncated;
    case GunzipResult::Corrupt:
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

const char* describe(FontFileProblem problem) {
    switch (problem) {
    case FontFileProblem::TooBig:
        return "bigger than 4 MiB, packed or unpacked";
    case FontFileProblem::Corrupt:
        return "corrupt gzip data";
    case FontFileProblem::Truncated:
        return "truncated gzip data";
    case FontFileProblem::None:
    case FontFileProblem::CannotRead:
        break;
    }
    return "cannot be read";
}

} // namespace cellfit
