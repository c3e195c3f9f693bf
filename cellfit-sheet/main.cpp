// cellfit-sheet: draws a bitmap screen font, headerless or PSF, as a PNG picture.
#include "file/failure.h"
#include "file/font_file.h"
#include "file/output_file.h"
#include "file/signals.h"
#include "file/standard_streams.h"
#include "file/whole_io.h"
#include "font/font_image.h"
#include "psf/psf_font.h"
#include "sheet/sheet.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <unistd.h>

using namespace cellfit;

namespace {

SheetFont font;
Rgb row[maxSheetWidth];

// Where libpng's output goes, and why it stopped, if it did.
struct PictureOutput {
    int handle;
    bool drawn;       // the whole picture went out
    int writeError;   // errno of a failed write, or 0
    char reason[128]; // libpng's own reason, when no write failed
};

[[noreturn]] void usage() {
    (void)std::fputs("usage: cellfit-sheet font sheet.png\n", stderr);
    std::exit(failureStatus);
}

// A headerless font: 256 glyphs of one byte a scan line, its height from its size.
constexpr char tooBigForAFont[] = "too big for a font (8448 bytes or more)";

void takeHeaderless(const FontFile& file, const char* name) {
    if (file.size == 0) {
        fail(name, "empty file, not a font");
    }
    if (file.size > maxInputBytes) {
        fail(name, tooBigForAFont);
    }
    const auto height = static_cast<std::size_t>(heightFromSize(file.size));
    font = SheetFont{file.bytes, glyphCount, 8, height, 1};
}

void takePsf(const FontFile& file, const char* name) {
    PsfFont psf{};
    const PsfProblem problem = readPsf(file.bytes, file.size, psf);
    if (problem != PsfProblem::None) {
        fail(name, describe(problem));
    }
    font = SheetFont{psf.glyphTable, psf.glyphs, psf.width, psf.height, psf.lineBytes};
}

// A PSF font is known by its magic, a gzipped one by its content; any other file is a
// headerless font.
void loadFont(const char* name) {
    FontFile file{};
    const FontFileProblem problem = readFontFile(name, file);
    if (problem == FontFileProblem::CannotRead) {
        fail(name, std::strerror(errno));
    }
    const bool psf = hasPsfMagic(file.bytes, file.size);
    if (problem == FontFileProblem::TooBig && !file.gzipped && !psf) {
        fail(name, tooBigForAFont); // read as a headerless font, as it would be
    }
    if (problem != FontFileProblem::None) {
        fail(name, describe(problem));
    }
    if (psf) {
        takePsf(file, name);
    } else {
        takeHeaderless(file, name);
    }
    if (!drawable(font)) {
        fail(name, "too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)");
    }
}

PictureOutput& outputOf(png_structp png) {
    return *static_cast<PictureOutput*>(png_get_io_ptr(png));
}

void writeBytes(png_structp png, png_bytep bytes, png_size_t count) {
    PictureOutput& output = outputOf(png);
    if (!writeAll(output.handle, bytes, count)) {
        output.writeError = errno;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp /*png*/) {}

// libpng's errors become the one line the command prints; its warnings do not fail the
// picture, so they are not shown at all.
void keepReason(png_structp png, png_const_charp reason) {
    auto* output = static_cast<PictureOutput*>(png_get_error_ptr(png));
    (void)std::snprintf(output->reason, sizeof output->reason, "%s", reason);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp /*png*/, png_const_charp /*warning*/) {}

// libpng reports its errors by jumping back to the setjmp; nothing here has a destructor.
bool writeSheet(PictureOutput& output) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, keepReason, ignoreWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        (void)std::snprintf(output.reason, sizeof output.reason, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) { // NOLINT(cert-err52-cpp): libpng's way to report errors
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, writeBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(sheetWidth(font)),
                 static_cast<png_uint_32>(sheetHeight(font)), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < sheetHeight(font); ++y) {
        drawSheetRow(font, y, row);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): packed RGB bytes
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The picture goes into whatever writeOutput gives it, streamed by libpng.
bool writePicture(int handle, void* context) {
    auto& output = *static_cast<PictureOutput*>(context);
    output.handle = handle;
    output.drawn = writeSheet(output);
    return output.drawn;
}

// The reason a picture was not written: the write that failed, libpng's own, or that of
// the step after the drawing.
const char* failureReason(const PictureOutput& output) {
    if (!output.drawn && output.writeError != 0) {
        return std::strerror(output.writeError);
    }
    if (!output.drawn && output.reason[0] != '\0') {
        return output.reason;
    }
    return std::strerror(errno);
}

// An existing picture is replaced without a question, as a picture is made again at will.
void saveSheet(const char* name) {
    int testHandle = -1;
    const bool exists = testOutput(name, testHandle);
    if (!exists && errno != ENOENT) {
        fail(name, std::strerror(errno));
    }
    if (testHandle >= 0) {
        (void)close(testHandle);
    }
    PictureOutput output{-1, false, 0, {}};
    holdSignals();
    if (writeOutput(name, exists, writePicture, &output) != OutputStep::None) {
        fail(name, failureReason(output));
    }
    releaseSignals();
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return failureStatus;
    }
    ignoreFileSizeSignal();
    commandName = "cellfit-sheet";
    if (argc != 3) {
        usage();
    }
    loadFont(argv[1]);
    saveSheet(argv[2]);
    return 0;
}
