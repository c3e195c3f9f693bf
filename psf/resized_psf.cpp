#include "psf/resized_psf.h"

#include "psf/psf_layout.h"

#include <cstring>

namespace cellfit {
namespace {

bool becomesPsf2(const PsfFont& font, std::size_t newWidth) {
    return resizedVersion(font, newWidth) != font.version;
}

} // namespace

PsfVersion resizedVersion(const PsfFont& font, std::size_t newWidth) {
    return font.version == PsfVersion::Psf1 && newWidth == font.width ? PsfVersion::Psf1
                                                                      : PsfVersion::Psf2;
}

std::size_t resizedPsfBytes(const PsfFont& font, std::size_t newWidth, std::size_t newHeight) {
    const std::size_t glyphBytes = font.glyphs * newHeight * ((newWidth + 7) / 8);
    if (!becomesPsf2(font, newWidth)) {
        return font.headerBytes + glyphBytes + font.restBytes;
    }
    const std::size_t table = tableAsPsf2(font, nullptr);
    return psf2HeaderBytes + glyphBytes + table + (font.restBytes - font.tableBytes);
}

unsigned char* writeResizedPsf(const PsfFont& font, std::size_t newWidth, std::size_t newHeight,
                               unsigned char* output) {
    const std::size_t lineBytes = (newWidth + 7) / 8;
    const std::size_t glyphBytes = font.glyphs * newHeight * lineBytes;
    if (becomesPsf2(font, newWidth)) {
        writePsf2Header(font.glyphs, newWidth, newHeight, font.hasTable, output);
        unsigned char* glyphs = output + plainPsf2HeaderBytes;
        unsigned char* rest = glyphs + glyphBytes;
        rest += tableAsPsf2(font, rest);
        std::memcpy(rest, font.rest + font.tableBytes, font.restBytes - font.tableBytes);
        return glyphs;
    }
    std::memcpy(output, font.header, font.headerBytes);
    if (font.version == PsfVersion::Psf1) {
        output[3] = static_cast<unsigned char>(newHeight);
    } else {
        putField(output, Psf2Field::CharSize, newHeight * lineBytes);
        putField(output, Psf2Field::Height, newHeight);
        putField(output, Psf2Field::Width, newWidth);
    }
    unsigned char* glyphs = output + font.headerBytes;
    std::memcpy(glyphs + glyphBytes, font.rest, font.restBytes);
    return glyphs;
}

} // namespace cellfit
