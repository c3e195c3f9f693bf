// cellfit: changes the character height of a bitmap screen font.
#include "app/confirm.h"
#include "app/height_text.h"
#include "app/messages.h"
#include "app/output_file.h"
#include "font/font_image.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace cellfit;

namespace {

FontImage input;
FontImage output;

[[noreturn]] void usage() {
    fail(Message::Usage);
}

// Reads until the buffer is full or the file ends, since a pipe may deliver the font in
// pieces. Returns the byte count, or -1 on a read error.
ssize_t readFully(int handle, unsigned char* buffer, std::size_t capacity) {
    std::size_t count = 0;
    while (count < capacity) {
        const ssize_t got = read(handle, buffer + count, capacity - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(count);
}

void loadFont(const char* infile, FontImage& font) {
    const int handle = open(infile, O_RDONLY);
    if (handle < 0) {
        failOn(Message::CannotOpen, infile);
    }
    const ssize_t count = readFully(handle, font.bytes, inputCapacity);
    if (count < 0) {
        failOn(Message::ReadError, infile);
    }
    if (count == 0) {
        failOn(Message::EmptyInput, infile);
    }
    if (static_cast<std::size_t>(count) > maxInputBytes) {
        failOn(Message::TooBigInput, infile);
    }
    if (close(handle) != 0) {
        failOn(Message::CannotClose, infile);
    }
    font.height = heightFromSize(static_cast<std::size_t>(count));
}

int requestedHeight(const char* heightText) {
    const int height = parseHeight(heightText);
    if (height > maxNewHeight) {
        fail(Message::HeightTooBig);
    }
    if (height < minNewHeight) {
        fail(Message::HeightTooSmall);
    }
    return height;
}

} // namespace

int main(int argc, char* argv[]) {
    say(Message::Banner);
    if (argc != 4) {
        usage();
    }
    const char* infile = argv[1];
    const char* outfile = argv[2];
    const char* heightText = argv[3];

    loadFont(infile, input);
    sayNumber(Message::InputHeight, input.height);
    changeHeight(input, requestedHeight(heightText), output);

    const int testHandle = open(outfile, O_RDWR);
    if (testHandle < 0) {
        writeNewFile(outfile, output);
    } else {
        confirmOverwrite(outfile, testHandle);
        replaceFile(outfile, output);
    }
    say(Message::FontCreated);
    return 0;
}
