// cellfit: changes the character height of a bitmap screen font.
#include "app/confirm.h"
#include "app/height_text.h"
#include "app/messages.h"
#include "app/write_font.h"
#include "file/signals.h"
#include "file/standard_streams.h"
#include "file/whole_io.h"
#include "font/font_image.h"
#include "gzip/gzip_check.h"
#include "overwrite/existence.h"
#include "psf/psf_font.h"

#include <fcntl.h>
#include <unistd.h>

using namespace cellfit;

namespace {

FontImage input;
FontImage output;

[[noreturn]] void usage() {
    fail(Message::Usage);
}

// A file that is plainly a PSF font or gzip data is no headerless font, whatever its size
// says: its height would be a number of nothing, and its output garbage.
void refuseOtherFormats(const char* infile, const unsigned char* bytes, std::size_t count) {
    if (isWholePsf(bytes, count)) {
        failName(Message::InputIsPsf, infile);
    }
    if (isGzipData(bytes, count)) {
        failName(Message::InputIsGzip, infile);
    }
}

void loadFont(const char* infile, FontImage& font) {
    const int handle = open(infile, O_RDONLY);
    if (handle < 0) {
        failName(Message::CannotOpen, infile);
    }
    const ssize_t count = readFully(handle, font.bytes, inputCapacity);
    if (count < 0) {
        failName(Message::ReadError, infile);
    }
    if (count == 0) {
        failName(Message::EmptyInput, infile);
    }
    if (static_cast<std::size_t>(count) > maxInputBytes) {
        failName(Message::TooBigInput, infile);
    }
    if (close(handle) != 0) {
        failName(Message::CannotClose, infile);
    }
    font.height = heightFromSize(static_cast<std::size_t>(count));
    refuseOtherFormats(infile, font.bytes, static_cast<std::size_t>(count));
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
    if (!openStandardStreams()) {
        return cellfitFailureStatus;
    }
    ignoreFileSizeSignal();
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

    // A test that fails for any reason finds no file to replace; making one says why not.
    const ExistenceTest test = testOutput(outfile);
    const bool exists = test.found == Existence::Present;
    if (exists) {
        confirmOverwrite(outfile, test.handle);
    }
    // From here until the report, no signal may end the run with a file half made.
    holdSignals();
    writeFont(outfile, exists, output);
    say(Message::FontCreated);
    releaseSignals();
    return 0;
}
