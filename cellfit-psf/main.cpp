// cellfit-psf: changes the character height of a PSF font, the Linux console's own kind.
#include "app/confirm.h"
#include "app/height_text.h"
#include "file/failure.h"
#include "file/font_file.h"
#include "file/output_file.h"
#include "file/signals.h"
#include "file/standard_streams.h"
#include "font/font_image.h"
#include "gzip/gzip_data.h"
#include "psf/psf_font.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace cellfit;

namespace {

constexpr std::size_t maxOutputBytes = std::size_t{16} << 20U;

unsigned char newFont[maxOutputBytes];
unsigned char packedFont[maxOutputBytes + maxOutputBytes / 256 + 64]; // gzipBound, and more

[[noreturn]] void usage() {
    (void)std::fputs("usage: cellfit-psf infile outfile height\n", stderr);
    std::exit(failureStatus);
}

bool endsWith(const char* text, const char* ending) {
    const std::size_t length = std::strlen(text);
    const std::size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(text + length - endingLength, ending) == 0;
}

PsfFont loadPsf(const char* infile, bool& gzipped) {
    FontFile file{};
    const FontFileProblem problem = readFontFile(infile, file);
    if (problem == FontFileProblem::CannotRead) {
        fail(infile, std::strerror(errno));
    }
    if (problem != FontFileProblem::None) {
        fail(infile, describe(problem));
    }
    PsfFont font{};
    const PsfProblem psfProblem = readPsf(file.bytes, file.size, font);
    if (psfProblem != PsfProblem::None) {
        fail(infile, describe(psfProblem));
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
    if (height < minNewHeight || height > maxNewHeight) {
        fail(heightText, "new height must be from 4 to 32 scan lines");
    }
    return static_cast<std::size_t>(height);
}

// The existence test: true when `outfile` is there to be asked about. Anything else than
// its absence that keeps it from being opened is the run's end, with the reason.
bool outputExists(const char* outfile) {
    int testHandle = -1;
    const bool exists = testOutput(outfile, testHandle);
    if (!exists && errno != ENOENT) {
        fail(outfile, std::strerror(errno));
    }
    if (exists) {
        confirmOverwrite(outfile, testHandle);
    }
    return exists;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return failureStatus;
    }
    ignoreFileSizeSignal();
    commandName = "cellfit-psf";
    if (argc != 4) {
        usage();
    }
    const char* infile = argv[1];
    const char* outfile = argv[2];
    const char* heightText = argv[3];

    bool gzipped = false;
    const PsfFont font = loadPsf(infile, gzipped);
    reportInput(infile, font, gzipped);
    const std::size_t newHeight = requestedHeight(heightText);

    const std::size_t size = psfBytes(font, newHeight);
    if (size > maxOutputBytes) {
        fail(infile, "the new font would be bigger than 16 MiB");
    }
    writePsf(font, newHeight, newFont);
    const bool packOutput = endsWith(outfile, ".gz");
    ByteSpan bytes{newFont, size};
    if (packOutput) {
        bytes = ByteSpan{packedFont, gzipBest(newFont, size, packedFont)};
        if (bytes.count == 0) {
            fail(outfile, "cannot be packed");
        }
    }

    const bool exists = outputExists(outfile);
    // From here until the report, no signal may end the run with a file half made.
    holdSignals();
    if (writeOutput(outfile, exists, writeByteSpan, &bytes) != OutputStep::None) {
        fail(outfile, std::strerror(errno));
    }
    (void)std::fprintf(stderr, "cellfit-psf: %s: written, %zu glyphs of %zux%zu%s\n", outfile,
                       font.glyphs, font.width, newHeight, packOutput ? ", gzipped" : "");
    releaseSignals();
    return 0;
}
