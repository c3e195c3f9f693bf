// cellfit-sheet: draws a bitmap screen font as a PNG picture of its 256 glyphs.
#include "font/font_image.h"
#include "sheet/sheet.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>

using namespace cellfit;

namespace {

constexpr int failureStatus = 255;

FontImage font;
Rgb row[sheetWidth];

[[noreturn]] void usage() {
    (void)std::fputs("usage: cellfit-sheet font sheet.png\n", stderr);
    std::exit(failureStatus);
}

[[noreturn]] void failWith(const char* what, const char* name) {
    (void)std::fprintf(stderr, "cellfit-sheet: %s: %s\n", name, what);
    std::exit(failureStatus);
}

void loadFont(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        failWith(std::strerror(errno), name);
    }
    const std::size_t count = std::fread(font.bytes, 1, inputCapacity, file);
    if (std::ferror(file) != 0) {
        failWith(std::strerror(errno), name);
    }
    (void)std::fclose(file); // read only: all it read is in hand
    if (count == 0) {
        failWith("empty file, not a font", name);
    }
    if (count > maxInputBytes) {
        failWith("too big for a font (8448 bytes or more)", name);
    }
    font.height = heightFromSize(count);
}

// libpng reports its errors by jumping back to the setjmp; nothing here has a destructor.
bool writeSheet(std::FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) { // NOLINT(cert-err52-cpp): libpng's way to report errors
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(sheetWidth),
                 static_cast<png_uint_32>(sheetHeight(font.height)), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < sheetHeight(font.height); ++y) {
        drawSheetRow(font, y, row);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): packed RGB bytes
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void saveSheet(const char* name) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) {
        failWith(std::strerror(errno), name);
    }
    errno = 0;
    const bool written = writeSheet(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int error = errno;
        (void)std::remove(name); // a half-made picture is no use; gone or not, say why
        failWith(error != 0 ? std::strerror(error) : "cannot write the picture", name);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        usage();
    }
    loadFont(argv[1]);
    saveSheet(argv[2]);
    return 0;
}
