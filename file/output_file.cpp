#include "file/output_file.h"

#include "file/whole_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cellfit {

// A FIFO, a terminal or a device holds nothing to keep and is no file to replace: the
// output goes straight into it.
OutputStep writeInto(int handle, OutputWriter writer, void* context) {
    if (!writer(handle, context) || (fsync(handle) != 0 && !flushUnsupported(errno))) {
        const int error = errno;
        (void)close(handle);
        errno = error;
        return OutputStep::Write;
    }
    return close(handle) == 0 ? OutputStep::None : OutputStep::Close;
}

namespace {

// False when `path` names, links followed, something other than a regular file.
bool replacedAsAFile(const char* path) {
    struct stat target {};
    return stat(path, &target) != 0 || S_ISREG(target.st_mode);
}

} // namespace

bool writeByteSpan(int handle, void* span) {
    const auto& bytes = *static_cast<const ByteSpan*>(span);
    return writeAll(handle, bytes.bytes, bytes.count);
}

OutputStep writeOutput(const char* path, bool exists, OutputWriter writer, void* context) {
    if (!exists || replacedAsAFile(path)) {
        return writeNewFile(path, exists, writer, context);
    }
    const int handle = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        return OutputStep::Create; // a directory gives EISDIR here
    }
    struct stat opened {};
    if (fstat(handle, &opened) == 0 && S_ISREG(opened.st_mode)) {
        (void)close(handle); // made a file meanwhile: replaced as a file is
        return writeNewFile(path, true, writer, context);
    }
    return writeInto(handle, writer, context);
}

} // namespace cellfit
