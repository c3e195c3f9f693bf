// cellfit-psf: changes the character height of a PSF font, the Linux console's own kind.
#include "app/confirm.h"
#include "app/height_text.h"
#include "file/careful_file.h"
#include "font/font_image.h"
#include "gzip/font_file.h"
#include "gzip/gzip_data.h"
#include "psf/psf_font.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace cellfit;

namespace {

constexpr int failureStatus = 255;
constexpr std::size_t maxOutputBytes = std::size_t{16} << 20U;

unsigned char newFont[maxOutputBytes];
unsigned char packedFont[maxOutputBytes + maxOutputBytes / 256 + 64]; // gzipBound, and more

[[noreturn]] void usage() {
    (void)std::fputs("usage: cellfit-psf infile outfile height\n", stderr);
    std::exit(failureStatus);
}

[[noreturn]] void failWith(const char* what, const char* name) {
    (void)std::fprintf(stderr, "cellfit-psf: %s: %s\n", name, what);
    std::exit(failureStatus);
}

// The length test comes first, so the pointer never lands before the start of a short name. The
// match is case-sensitive: "font.psf.gz" passes, "font.GZ" does not.
bool endsWith(const char* text, const char* ending) {
    const std::size_t length = std::strlen(text);
    const std::size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(text + length - endingLength, ending) == 0;
}

PsfFont loadPsf(const char* infile, bool& gzipped) {
    FontFile file{};
    const FontFileProblem problem = readFontFile(infile, file);
    // CannotRead is the one problem explained through errno, so errno is read here before another
    // call can change it; the other problems get their text from describe.
    if (problem == FontFileProblem::CannotRead) {
        failWith(std::strerror(errno), infile);
    }
    if (problem != FontFileProblem::None) {
        failWith(describe(problem), infile);
    }
    PsfFont font{};
    const PsfProblem psfProblem = readPsf(file.bytes, file.size, font);
    if (psfProblem != PsfProblem::None) {
        failWith(describe(psfProblem), infile);
    }
    gzipped = file.gzipped;
    return font;
}

void reportInput(const char* infile, const PsfFont& font, bool gzipped) {
    (void)std::fprintf(stderr, "cellfit-psf: %s: %s font, %zu glyphs of %zux%zu, %s%s\n", infile,
                       font.version == PsfVersion::Psf1 ? "PSF1" : "PSF2", font.glyphs, font.width,
                       font.height, font.hasTable ? "with a Unicode table" : "no Unicode table",
                       gzipped ? ", gzipped" : "");
}

std::size_t requestedHeight(const char* heightText) {
    const int height = parseHeight(heightText);
    // Tested while still signed: a negative height is refused here, where after the cast it would
    // be a huge size_t.
    if (height < minNewHeight || height > maxNewHeight) {
        failWith("new height must be from 4 to 32 scan lines", heightText);
    }
    return static_cast<std::size_t>(height);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return failureStatus;
    }
    if (argc != 4) {
        usage();
    }
    const char* infile = argv[1];
    const char* outfile = argv[2];
    const char* heightText = argv[3];

    bool gzipped = false;
    const PsfFont font = loadPsf(infile, gzipped);
    // The font is reported before the height is looked at, so a bad height still tells the user
    // what the input is.
    reportInput(infile, font, gzipped);
    const std::size_t newHeight = requestedHeight(heightText);

    const std::size_t size = psfBytes(font, newHeight);
    // writePsf is not told how big newFont is, so this test must come before it. Exactly 16777216
    // bytes still fit.
    if (size > maxOutputBytes) {
        failWith("the new font would be bigger than 16 MiB", infile);
    }
    writePsf(font, newHeight, newFont);
    const bool packOutput = endsWith(outfile, ".gz");
    // bytes and count say what goes to disk: the plain font, or its packed copy. Either is
    // complete in memory before outfile is opened, so a failure up to here leaves an existing file
    // as it was.
    const unsigned char* bytes = newFont;
    std::size_t count = size;
    if (packOutput) {
        bytes = packedFont;
        count = gzipBest(newFont, size, packedFont);
        if (count == 0) {
            failWith("cannot be packed", outfile);
        }
    }

    // Without O_CREAT this open succeeds only on a file that is already there, and makes none;
    // without O_TRUNC it leaves the contents alone until confirmOverwrite has returned. A negative
    // handle, whatever the cause, skips that call and passes false to writeWholeFile.
    const int testHandle = open(outfile, O_RDWR | O_CLOEXEC);
    if (testHandle >= 0) {
        confirmOverwrite(outfile, testHandle);
    }
    // From here until the report, no signal may end the run with a file half made.
    holdSignals();
    const FileStep failed = writeWholeFile(outfile, testHandle >= 0, bytes, count);
    if (failed != FileStep::None) {
        failWith(std::strerror(errno), outfile);
    }
    (void)std::fprintf(stderr, "cellfit-psf: %s: written, %zu glyphs of %zux%zu%s\n", outfile,
                       font.glyphs, font.width, newHeight, packOutput ? ", gzipped" : "");
    releaseSignals();
    return 0;
}
