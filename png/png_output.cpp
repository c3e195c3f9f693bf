#include "png/png_output.h"

#include "file/whole_io.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace cellfit {
namespace {

Rgb row[maxSheetWidth];

PngOutput& outputOf(png_structp png) {
    return *static_cast<PngOutput*>(png_get_io_ptr(png));
}

void writeBytes(png_structp png, png_bytep bytes, png_size_t count) {
    PngOutput& output = outputOf(png);
    if (!writeAll(output.handle, bytes, count)) {
        output.writeError = errno;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp /*png*/) {}

// libpng's errors become the one line the command prints; its warnings do not fail the
// picture, so they are not shown at all.
void keepReason(png_structp png, png_const_charp reason) {
    auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
    (void)std::snprintf(output->reason, sizeof output->reason, "%s", reason);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp /*png*/, png_const_charp /*warning*/) {}

// libpng reports its errors by jumping back to the setjmp; nothing here has a destructor.
bool writeSheet(PngOutput& output) {
    const Sheet& sheet = *output.sheet;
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
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < sheetHeight(sheet); ++y) {
        if (y == 0) {
            drawSheetRow(sheet, y, row);
        } else {
            drawNextSheetRow(sheet, y, row);
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): packed RGB bytes
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(int handle, void* output) {
    auto& picture = *static_cast<PngOutput*>(output);
    picture.handle = handle;
    picture.drawn = writeSheet(picture);
    return picture.drawn;
}

const char* pngFailure(const PngOutput& output) {
    if (!output.drawn && output.writeError != 0) {
        return std::strerror(output.writeError);
    }
    if (!output.drawn && output.reason[0] != '\0') {
        return output.reason;
    }
    return std::strerror(errno);
}

} // namespace cellfit
