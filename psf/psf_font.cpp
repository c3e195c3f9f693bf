#include "psf/psf_font.h"

#include "font/font_image.h"
#include "psf/little_endian.h"
#include "psf/psf_layout.h"
#include "utf8/utf8.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace cellfit {
namespace {

bool startsWith(const unsigned char* bytes, std::size_t size, const unsigned char* magic,
                std::size_t magicBytes) {
    // The size is tested first, so memcmp never reads past the end of a short input.
    return size >= magicBytes && std::memcmp(bytes, magic, magicBytes) == 0;
}

PsfProblem readPsf1(const unsigned char* bytes, std::size_t size, PsfFont& font) {
    if (size < psf1HeaderBytes) {
        return PsfProblem::ShortHeader;
    }
    const unsigned mode = bytes[2];
    font.version = PsfVersion::Psf1;
    // A mode of 0x03, for example, gives 512 glyphs and a table.
    font.glyphs = (mode & psf1Has512) != 0 ? 512 : 256;
    font.width = psf1Width;
    font.height = bytes[3];
    font.lineBytes = 1;
    // Either bit alone means that a table follows the glyphs.
    font.hasTable = (mode & (psf1HasTable | psf1HasSequences)) != 0;
    font.unknownMode = (mode & ~(psf1Has512 | psf1HasTable | psf1HasSequences)) != 0;
    font.headerBytes = psf1HeaderBytes;
    return font.height == 0 ? PsfProblem::EmptyGlyphs : PsfProblem::None;
}

PsfProblem readPsf2(const unsigned char* bytes, std::size_t size, PsfFont& font) {
    if (size < psf2HeaderBytes) {
        return PsfProblem::ShortHeader;
    }
    if (fieldOf(bytes, Psf2Field::Version) != 0) {
        return PsfProblem::UnknownVersion;
    }
    const std::size_t headerBytes = fieldOf(bytes, Psf2Field::HeaderSize);
    // A header longer than 32 bytes is accepted; its extra bytes count in headerBytes, so writePsf
    // carries them over.
    if (headerBytes < psf2HeaderBytes) {
        return PsfProblem::HeaderTooSmall;
    }
    // Keeps size - headerBytes in readPsf from wrapping below zero.
    if (headerBytes > size) {
        return PsfProblem::ShortHeader;
    }
    font.version = PsfVersion::Psf2;
    font.glyphs = fieldOf(bytes, Psf2Field::Length);
    font.width = fieldOf(bytes, Psf2Field::Width);
    font.height = fieldOf(bytes, Psf2Field::Height);
    font.lineBytes = font.width / 8 + (font.width % 8 != 0 ? 1 : 0); // no wrap at 2^32 - 1
    font.hasTable = (fieldOf(bytes, Psf2Field::Flags) & psf2HasTable) != 0;
    font.headerBytes = headerBytes;
    if (font.glyphs == 0) {
        return PsfProblem::NoGlyphs;
    }
    // Refused here because readPsf divides by the bytes of a glyph, which either zero would make
    // 0.
    if (font.width == 0 || font.height == 0) {
        return PsfProblem::EmptyGlyphs;
    }
    // Both factors are below 2^32, so their product fits in 64 bits, whatever size_t is.
    const auto glyphBytes =
        static_cast<std::uint64_t>(font.height) * static_cast<std::uint64_t>(font.lineBytes);
    if (fieldOf(bytes, Psf2Field::CharSize) != glyphBytes) {
        return PsfProblem::GlyphSizeMismatch;
    }
    return PsfProblem::None;
}

// A PSF1 table's 16-bit values in UTF-8, the markers as PSF2 writes them, into `out` when it
// is not null; gives the bytes that takes.
std::size_t psf1TableInUtf8(const unsigned char* table, std::size_t bytes, unsigned char* out) {
    std::size_t length = 0;
    unsigned char scratch[3] = {};
    for (std::size_t at = 0; at + 1 < bytes; at += 2) {
        const std::uint32_t value = little16(table + at);
        unsigned char* to = out == nullptr ? scratch : out + length;
        if (value == psf1EntryEnd || value == psf1SequenceStart) {
            to[0] = value == psf1EntryEnd ? psf2EntryEnd : psf2SequenceStart;
            ++length;
        } else {
            length += putUtf8(value, to);
        }
    }
    return length;
}

} // namespace

const char* psfProblemReason(PsfProblem problem) {
    switch (problem) {
    case PsfProblem::None:
        break;
    case PsfProblem::NotPsf:
        return "not a PSF font";
    case PsfProblem::ShortHeader:
        return "truncated PSF header";
    case PsfProblem::HeaderTooSmall:
        return "PSF2 header size below 32";
    case PsfProblem::UnknownVersion:
        return "PSF2 version other than 0";
    case PsfProblem::NoGlyphs:
        return "no glyphs";
    case PsfProblem::EmptyGlyphs:
        return "glyphs of no pixels";
    case PsfProblem::GlyphSizeMismatch:
        return "glyph size does not match width and height";
    case PsfProblem::ShortGlyphTable:
        return "truncated glyph table";
    case PsfProblem::ShortUnicodeTable:
        return "truncated Unicode table";
    }
    return "no problem";
}

bool hasPsfMagic(const unsigned char* bytes, std::size_t size) {
    return startsWith(bytes, size, psf1Magic, sizeof psf1Magic) ||
           startsWith(bytes, size, psf2Magic, sizeof psf2Magic);
}

PsfProblem readPsf(const unsigned char* bytes, std::size_t size, PsfFont& font) {
    // The font starts from zeros, so nothing of an earlier read survives. After a failure it may
    // be partly filled: the sizes can be set while the pointers are still null.
    font = PsfFont{};
    PsfProblem problem = PsfProblem::NotPsf;
    if (startsWith(bytes, size, psf2Magic, sizeof psf2Magic)) {
        problem = readPsf2(bytes, size, font);
    } else if (startsWith(bytes, size, psf1Magic, sizeof psf1Magic)) {
        problem = readPsf1(bytes, size, font);
    }
    if (problem != PsfProblem::None) {
        return problem;
    }
    // A glyph's bytes are the header's 32-bit glyph size (PSF2) or the height (PSF1), and
    // so not 0; glyphs * glyphBytes is compared by division, which cannot wrap, before
    // anything past the header is read.
    const std::size_t glyphBytes = font.height * font.lineBytes;
    const std::size_t tableSpace = size - font.headerBytes;
    // With 256 glyphs of 16 bytes and 4095 bytes left, 4095 / 16 is 255, less than 256, so the
    // font is refused; 4096 bytes would do.
    if (glyphBytes > tableSpace || font.glyphs > tableSpace / glyphBytes) {
        return PsfProblem::ShortGlyphTable;
    }
    font.header = bytes;
    font.glyphTable = bytes + font.headerBytes;
    font.rest = font.glyphTable + font.glyphs * glyphBytes;
    font.restBytes = tableSpace - font.glyphs * glyphBytes;
    // Without a table, tableBytes stays 0 and whatever follows the glyphs is only carried along as
    // rest.
    if (font.hasTable) {
        font.tableBytes = 0;
        if (!unicodeTableLength(font.version, font.rest, font.restBytes, font.glyphs,
                                font.tableBytes)) {
            return PsfProblem::ShortUnicodeTable;
        }
    }
    return PsfProblem::None;
}

// Stricter than readPsf, which lets bytes trail after the font: here the table must end where the
// bytes do, and a font without a table must end with its last glyph.
bool isWholePsf(const unsigned char* bytes, std::size_t size) {
    PsfFont font{};
    return hasPsfMagic(bytes, size) && readPsf(bytes, size, font) == PsfProblem::None &&
           font.restBytes == font.tableBytes;
}

GlyphCells cellsOf(const PsfFont& font) {
    return GlyphCells{font.glyphTable, font.glyphs, font.width, font.lineBytes, font.height};
}

// A font that reads has glyphs * lineBytes <= its size (<= 4 MiB), so at a height of
// maxPsfHeight or less this cannot wrap, even in 32 bits.
std::size_t psfBytes(const PsfFont& font, std::size_t newHeight) {
    return font.headerBytes + font.glyphs * newHeight * font.lineBytes + font.restBytes;
}

void writePsf(const PsfFont& font, std::size_t newHeight, std::size_t topLines,
              unsigned char* output) {
    // The whole header is copied before its height fields are overwritten, so flags, glyph count
    // and any extra header bytes stay as they were. `output` must not overlap the font's own
    // bytes.
    std::memcpy(output, font.header, font.headerBytes);
    if (font.version == PsfVersion::Psf1) {
        // PSF1 keeps the height in a single byte, so newHeight must not pass 255 here.
        output[3] = static_cast<unsigned char>(newHeight);
    } else {
        // The glyph size has to change along with the height, or readPsf2 would refuse the result
        // as a GlyphSizeMismatch.
        putField(output, Psf2Field::CharSize, newHeight * font.lineBytes);
        putField(output, Psf2Field::Height, newHeight);
    }
    unsigned char* glyphs = output + font.headerBytes;
    changeCellHeight(cellsOf(font), newHeight, topLines, glyphs);
    // The rest moves with the new end of the glyph table: 256 glyphs of one byte a line, taken
    // from 16 lines to 14, bring it 512 bytes closer to the header.
    std::memcpy(glyphs + font.glyphs * newHeight * font.lineBytes, font.rest, font.restBytes);
}

void writePsf2Header(std::size_t glyphs, std::size_t width, std::size_t height, bool hasTable,
                     unsigned char* output) {
    static_assert(plainPsf2HeaderBytes == psf2HeaderBytes);
    std::memcpy(output, psf2Magic, sizeof psf2Magic);
    putField(output, Psf2Field::Version, 0);
    putField(output, Psf2Field::HeaderSize, psf2HeaderBytes);
    putField(output, Psf2Field::Flags, hasTable ? psf2HasTable : 0);
    putField(output, Psf2Field::Length, glyphs);
    putField(output, Psf2Field::CharSize, height * ((width + 7) / 8));
    putField(output, Psf2Field::Height, height);
    putField(output, Psf2Field::Width, width);
}

std::size_t tableAsPsf2(const PsfFont& font, unsigned char* output) {
    if (font.version == PsfVersion::Psf1) {
        return psf1TableInUtf8(font.rest, font.tableBytes, output);
    }
    if (output != nullptr) {
        std::memcpy(output, font.rest, font.tableBytes);
    }
    return font.tableBytes;
}

} // namespace cellfit
