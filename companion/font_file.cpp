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

// One byte more than the bound, so that a file of more is seen to be more.
unsigned char packedBytes[maxFontFileBytes + 1];
unsigned char unpackedBytes[maxFontFileBytes];

// The whole file open on `handle`, which is left open.
FontFileProblem readFontFrom(int handle, FontFile& file) {
    const ssize_t count = readFully(handle, packedBytes, sizeof packedBytes);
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
    switch (gunzip(packedBytes, size, unpackedBytes, maxFontFileBytes, file.size)) {
    case GunzipResult::Done:
        file.bytes = unpackedBytes;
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

FontFileProblem readFontFile(const char* path, FontFile& file) {
    if (namesStandardStream(path)) {
        return readFontFrom(STDIN_FILENO, file);
    }
    const int handle = open(path, O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return FontFileProblem::CannotRead;
    }
    const FontFileProblem problem = readFontFrom(handle, file);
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
