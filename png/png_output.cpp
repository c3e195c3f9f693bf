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
png_byte packedRow[maxSheetWidth]; // the row's palette indices, a few to a byte

// The colours a picture draws, in palette order: a font's alone, then a comparison's own.
constexpr Rgb paletteColours[] = {paperColour, inkColour,     gridColour, labelColour,
                                  lostColour,  droppedColour, addedColour};
constexpr int fontColours = 4;
constexpr int comparisonColours = 7;
static_assert(sizeof paletteColours / sizeof paletteColours[0] == comparisonColours);

// Each colour is told by its red alone, so a pixel's index is one look-up.
constexpr bool redsDiffer() {
    for (int a = 0; a < comparisonColours; ++a) {
        for (int b = a + 1; b < comparisonColours; ++b) {
            if (paletteColours[a].red == paletteColours[b].red) {
                return false;
            }
        }
    }
    return true;
}
static_assert(redsDiffer(), "a pixel's palette index is looked up by its red");

struct IndexByRed {
    png_byte index[256];
};
constexpr IndexByRed indexByRed = [] {
    IndexByRed table{};
    for (int i = 0; i < comparisonColours; ++i) {
        table.index[paletteColours[i].red] = static_cast<png_byte>(i);
    }
    return table;
}();

// The fewest bits a pixel that hold `colours` indices: 1, 2, 4 or 8, as PNG has them.
int bitDepthFor(int colours) {
    int depth = 1;
    while ((1 << depth) < colours) {
        depth *= 2;
    }
    return depth;
}

// `width` pixels of `pixels` as palette indices of `depth` bits, the first in the high bits
// of the first byte, into packedRow.
void packRow(const Rgb* pixels, int width, int depth) {
    const int perByte = 8 / depth;
    int at = 0;
    for (int x = 0; x < width; x += perByte) {
        unsigned byte = 0;
        for (int i = 0; i < perByte; ++i) {
            const unsigned index = x + i < width ? indexByRed.index[pixels[x + i].red] : 0U;
            byte = (byte << static_cast<unsigned>(depth)) | index;
        }
        packedRow[at++] = static_cast<png_byte>(byte);
    }
}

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
    // an indexed picture: a palette of the colours drawn, at the fewest bits that hold them
    const int colours = sheet.old == nullptr ? fontColours : comparisonColours;
    const int depth = bitDepthFor(colours);
    const int width = sheetWidth(sheet);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(sheetHeight(sheet)), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[comparisonColours];
    for (int i = 0; i < colours; ++i) {
        palette[i] =
            png_color{paletteColours[i].red, paletteColours[i].green, paletteColours[i].blue};
    }
    png_set_PLTE(png, info, palette, colours);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < sheetHeight(sheet); ++y) {
        if (y == 0) {
            drawSheetRow(sheet, y, row);
        } else {
            drawNextSheetRow(sheet, y, row);
        }
        packRow(row, width, depth);
        png_write_row(png, packedRow);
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
