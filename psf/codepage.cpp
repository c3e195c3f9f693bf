#include "psf/codepage.h"

#include <algorithm>
#include <iterator>

namespace cellfit {
namespace {

constexpr std::size_t codepageBytes = 9780;
constexpr std::size_t firstHeader = 34; // each header: the height, the width, four bytes more
constexpr std::size_t headerBytes = 6;
constexpr std::size_t codepageGlyphs = 256;
constexpr std::size_t codepageWidth = 8;
constexpr unsigned heights[] = {16, 14, 8}; // in the order the file holds them

// The PSF1 header the font is written with: 256 glyphs, no table; writePsf sets the height.
constexpr unsigned char psf1Header[] = {0x36, 0x04, 0x00, 0x00};

// Where the glyphs of the font of `height` begin.
std::size_t glyphsAt(unsigned height) {
    std::size_t at = firstHeader + headerBytes;
    for (const unsigned each : heights) {
        if (each == height) {
            break;
        }
        at += codepageGlyphs * each + headerBytes;
    }
    return at;
}

} // namespace

bool isCodepageFile(const unsigned char* bytes, std::size_t size) {
    if (size != codepageBytes) {
        return false;
    }
    return std::all_of(std::begin(heights), std::end(heights), [bytes](unsigned height) {
        const unsigned char* header = bytes + glyphsAt(height) - headerBytes;
        return header[0] == height && header[1] == codepageWidth;
    });
}

bool isCodepageHeight(unsigned height) {
    return height == 8 || height == 14 || height == 16;
}

PsfFont codepageFont(const unsigned char* bytes, unsigned height) {
    return headerlessFont(bytes + glyphsAt(height), height);
}

PsfFont headerlessFont(const unsigned char* bytes, std::size_t height) {
    return PsfFont{.version = PsfVersion::Psf1,
                   .glyphs = codepageGlyphs,
                   .width = codepageWidth,
                   .height = height,
                   .lineBytes = 1,
                   .hasTable = false,
                   .header = psf1Header,
                   .headerBytes = sizeof psf1Header,
                   .glyphTable = bytes,
                   .rest = bytes + codepageGlyphs * height,
                   .restBytes = 0,
                   .tableBytes = 0,
                   .unknownMode = false};
}

} // namespace cellfit
