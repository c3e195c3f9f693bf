#include "app/write_font.h"

#include "app/messages.h"
#include "file/output_file.h"

#include <cerrno>

namespace cellfit {
namespace {

// Refusals by the directory, where erasing the old file would fail just the same.
bool directoryRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

Message messageFor(OutputStep step, bool replacing) {
    switch (step) {
    case OutputStep::Directory:
    case OutputStep::Create:
        if (!replacing) {
            return Message::CannotCreate;
        }
        return directoryRefused(errno) ? Message::CannotErase : Message::CannotRecreate;
    case OutputStep::Permissions:
        return Message::CannotRecreate;
    case OutputStep::Publish:
        return replacing ? Message::CannotErase : Message::CannotCreate;
    case OutputStep::Close:
        return Message::CannotClose;
    case OutputStep::None:
    case OutputStep::Write:
    case OutputStep::SyncDirectory:
        break;
    }
    return Message::WriteError;
}

} // namespace

void writeFont(const char* outfile, bool exists, const FontImage& font) {
    ByteSpan bytes{font.bytes, fontBytes(font.height)};
    const OutputStep failed = writeOutput(outfile, exists, writeByteSpan, &bytes);
    if (failed != OutputStep::None) {
        failName(messageFor(failed, exists), outfile);
    }
}

} // namespace cellfit
