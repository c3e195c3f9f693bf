#include "app/output_file.h"

#include "app/messages.h"
#include "file/careful_file.h"

#include <cerrno>

namespace cellfit {
namespace {

// Refusals by the directory, where erasing the old file would fail just the same.
bool directoryRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The message for a step of making the file that failed.
Message messageFor(FileStep step, bool replacing) {
    switch (step) {
    case FileStep::Directory:
    case FileStep::Create:
        if (!replacing) {
            return Message::CannotCreate;
        }
        return directoryRefused(errno) ? Message::CannotErase : Message::CannotRecreate;
    case FileStep::Close:
        return Message::CannotClose;
    case FileStep::Rename:
        return Message::CannotErase;
    case FileStep::None:
    case FileStep::Write:
    case FileStep::SyncDirectory:
        break;
    }
    return Message::WriteError;
}

void writeFont(const char* outfile, const FontImage& font, bool replacing) {
    const FileStep failed = writeWholeFile(outfile, replacing, font.bytes, fontBytes(font.height));
    if (failed != FileStep::None) {
        failOn(messageFor(failed, replacing), outfile);
    }
}

} // namespace

void writeNewFile(const char* outfile, const FontImage& font) {
    writeFont(outfile, font, false);
}

void replaceFile(const char* outfile, const FontImage& font) {
    writeFont(outfile, font, true);
}

} // namespace cellfit
