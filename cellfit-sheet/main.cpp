// cellfit-sheet: draws a bitmap screen font, headerless or PSF, as a PNG picture.
#include "companion/command_line.h"
#include "companion/loss_text.h"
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <unistd.h>

using namespace cellfit;

namespace {

Sheet sheet;
SheetFont newFont;
SheetFont oldFont;
unsigned char oldGlyphs[maxFontFileBytes]; // the old font's, as the next read reuses its buffer
std::uint32_t litPerLine[maxSheetGlyphHeight];
Rgb row[maxSheetWidth];

// Where libpng's output goes, and why it stopped, if it did.
struct PictureOutput {
    int handle;
    bool drawn;       // the whole picture went out
    int writeError;   // errno of a failed write, or 0
    char reason[128]; // libpng's own reason, when no write failed
};

// The run's arguments, read from the command line.
struct Run {
    bool quiet;
    bool compare;
    Alignment alignment;
    const char* oldFontName; // with --compare
    const char* fontName;
    const char* sheetName;
};

constexpr CommandLine commandLine{
    "usage: cellfit-sheet [-qhV] font sheet.png\n"
    "       cellfit-sheet [-qhV] [-a top|bottom|center|least-loss] --compare old new sheet.png\n",
    "Draws a font, headerless or PSF, gzipped or not, as a PNG picture of its glyphs.\n"
    "A font or the picture may be - for standard input or output.\n"
    "\n"
    "  -c, --compare      draw new over old: red for each pixel old has and new lacks,\n"
    "                     pale red for lines new dropped, pale blue for lines it added\n"
    "  -a, --align WHERE  how new was cut or padded from old, as cellfit-psf --align:\n"
    "                     top (the default), bottom, center or least-loss\n"
    "  -q, --quiet        no report line for a comparison; failures are still told\n"
    "  -h, --help         this help\n"
    "  -V, --version      the version\n",
    "cellfit-sheet (Cellfit) " CELLFIT_VERSION, 'c', "compare"};

Run readArguments(int argc, char* argv[]) {
    const Options options = readCommandLine(commandLine, argc, argv);
    if (options.nameCount != (options.flag ? 3 : 2) || (options.aligned && !options.flag)) {
        usage(commandLine);
    }
    char** name = options.names;
    Run run{options.quiet, options.flag, options.alignment, nullptr, nullptr, nullptr};
    if (run.compare) {
        run.oldFontName = *name++;
        if (namesStandardStream(run.oldFontName) && namesStandardStream(*name)) {
            fail(*name, "only one font can come from standard input");
        }
    }
    run.fontName = name[0];
    run.sheetName = name[1];
    return run;
}

// A headerless font: 256 glyphs of one byte a scan line, its height from its size.
constexpr char tooBigForAFont[] = "too big for a font (8448 bytes or more)";

SheetFont takeHeaderless(const FontFile& file, const char* name) {
    if (file.size == 0) {
        fail(name, "empty file, not a font");
    }
    if (file.size > maxInputBytes) {
        fail(name, tooBigForAFont);
    }
    const auto height = static_cast<std::size_t>(heightFromSize(file.size));
    return SheetFont{file.bytes, glyphCount, 8, height, 1};
}

SheetFont takePsf(const FontFile& file, const char* name) {
    PsfFont psf{};
    const PsfProblem problem = readPsf(file.bytes, file.size, psf);
    if (problem != PsfProblem::None) {
        fail(name, describe(problem));
    }
    return SheetFont{psf.glyphTable, psf.glyphs, psf.width, psf.height, psf.lineBytes};
}

// A PSF font is known by its magic, a gzipped one by its content; any other file is a
// headerless font. The glyphs stay where they were read, until the next font is loaded.
SheetFont loadFont(const char* path) {
    const char* name = inputName(path);
    FontFile file{};
    const FontFileProblem problem = readFontFile(path, file);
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
    const SheetFont font = psf ? takePsf(file, name) : takeHeaderless(file, name);
    if (!drawable(font)) {
        fail(name, "too large to draw (over 65536 glyphs, 64 pixels wide or 256 high)");
    }
    return font;
}

// The old font, kept apart from the buffer the new one is read into.
SheetFont loadOldFont(const char* path) {
    SheetFont font = loadFont(path);
    const std::size_t bytes = font.glyphs * font.height * font.lineBytes;
    std::memcpy(oldGlyphs, font.glyphTable, bytes);
    font.glyphTable = oldGlyphs;
    return font;
}

// The comparison of the new font with the old one, aligned as the height change was.
Sheet compareFonts(const Run& options) {
    if (newFont.glyphs != oldFont.glyphs || newFont.width != oldFont.width) {
        fail(inputName(options.fontName), "not as many glyphs of the same width as the old font");
    }
    const std::size_t top =
        cellLinesAtTop(options.alignment, oldFont.glyphTable, oldFont.glyphs, oldFont.lineBytes,
                       oldFont.height, newFont.height, litPerLine);
    return comparisonSheet(oldFont, newFont, top);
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
    png_set_IHDR(png, info, static_cast<png_uint_32>(sheetWidth(sheet)),
                 static_cast<png_uint_32>(sheetHeight(sheet)), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < sheetHeight(sheet); ++y) {
        drawSheetRow(sheet, y, row);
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
void saveSheet(const char* path) {
    const char* name = outputName(path);
    const bool toStandardOutput = namesStandardStream(path);
    int testHandle = -1;
    const bool exists = !toStandardOutput && testOutput(path, testHandle);
    if (!toStandardOutput && !exists && errno != ENOENT) {
        fail(name, std::strerror(errno));
    }
    if (testHandle >= 0) {
        (void)close(testHandle);
    }
    PictureOutput output{-1, false, 0, {}};
    holdSignals();
    const OutputStep failed = toStandardOutput ? writeStandardOutput(writePicture, &output)
                                               : writeOutput(path, exists, writePicture, &output);
    if (failed != OutputStep::None) {
        fail(name, failureReason(output));
    }
}

void reportLoss(const char* name) {
    const CellLoss loss = sheetLoss(sheet);
    char lost[96];
    describeLoss(loss.pixels, loss.glyphs, lost, sizeof lost);
    (void)std::fprintf(stderr, "cellfit-sheet: %s: %s\n", name, lost);
}

} // namespace

int main(int argc, char* argv[]) {
    if (!openStandardStreams()) {
        return failureStatus;
    }
    ignoreFileSizeSignal();
    commandName = "cellfit-sheet";
    const Run options = readArguments(argc, argv);
    if (options.compare) {
        oldFont = loadOldFont(options.oldFontName);
    }
    newFont = loadFont(options.fontName);
    sheet = options.compare ? compareFonts(options) : plainSheet(newFont);
    // From here until the report, no signal may end the run with a file half made.
    saveSheet(options.sheetName);
    if (options.compare && !options.quiet) {
        reportLoss(outputName(options.sheetName));
    }
    releaseSignals();
    return 0;
}
