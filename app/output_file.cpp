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

void writeFont(const char* outfile, const FontImage& font, NewFile& file, FileStep created) {
    if (created != FileStep::None) {
        failOn(messageFor(created, file.replacing), outfile);
    }
    if (!writeAll(file.handle, font.bytes, fontBytes(font.height))) {
        abandonFile(file);
        failOn(Message::WriteError, outfile);
    }
    const bool replacing = file.replacing;
    const FileStep finished = finishFile(file);
    if (finished != FileStep::None) {
        failOn(messageFor(finished, replacing), outfile);
    }
}

} // namespace

void writeNewFile(const char* outfile, const FontImage& font) {
    NewFile file{};
    writeFont(outfile, font, file, createFile(outfile, file));
}

void replaceFile(const char* outfile, const FontImage& font) {
    NewFile file{};
    writeFont(outfile, font, file, createReplacement(outfile, file));
}

} // namespace cellfit
