// PSF fonts, as the Linux console keeps them: header, glyph table and Unicode table, read
// from and written to bytes in memory.
#pragma once

#include "font/font_image.h"
#include "font/scale.h"
#include "psf/psf_layout.h"

#include <cstddef>
#include <cstdint>

namespace cellfit {

// The glyphs the companions write and draw: 4 to 128 scan lines, up to 64 pixels wide, the
// most the Linux console takes; the least height is the one every command makes.
constexpr auto minPsfHeight = static_cast<std::size_t>(minNewHeight);
constexpr std::size_t maxPsfHeight = 128;
constexpr std::size_t maxPsfWidth = 64;

// A PSF font, laid over the bytes it was read from.
struct PsfFont {
    PsfVersion version;
    std::size_t glyphs;
    std::size_t width;     // pixels in a scan line
    std::size_t height;    // scan lines in a glyph
    std::size_t lineBytes; // bytes in a scan line: width / 8, rounded up
    bool hasTable;         // a Unicode table follows the glyphs
    const unsigned char* header;
    std::size_t headerBytes;
    const unsigned char* glyphTable; // glyphs * height * lineBytes bytes
    const unsigned char* rest;       // the Unicode table, and anything after it
    std::size_t restBytes;
    std::size_t tableBytes; // of rest, the Unicode table's; what follows belongs to nothing
    bool unknownMode;       // PSF1 mode bits other than 512 glyphs, table and sequences
};

enum class PsfProblem : unsigned char {
    None,
    NotPsf,
    ShortHeader,
    HeaderTooSmall,
    UnknownVersion,
    NoGlyphs,
    EmptyGlyphs,
    GlyphSizeMismatch,
    ShortGlyphTable,
    ShortUnicodeTable,
};

// The reason for a problem, as a user is told it.
const char* psfProblemReason(PsfProblem problem);

// True when the bytes start as a PSF1 or PSF2 font does.
bool hasPsfMagic(const unsigned char* bytes, std::size_t size);

// True when `bytes` are plainly a PSF font: a header whose sizes agree with `size`, the
// glyphs and the Unicode table filling the bytes to the last.
bool isWholePsf(const unsigned char* bytes, std::size_t size);

// Reads the font in `bytes`; `font` points into them. Every size is checked against
// `size` before anything is read, and the Unicode table is walked to its last entry.
PsfProblem readPsf(const unsigned char* bytes, std::size_t size, PsfFont& font);

// The font's glyphs, as the height change and the alignments take them.
GlyphCells cellsOf(const PsfFont& font);

// The size of the font with `newHeight` scan lines a glyph.
std::size_t psfBytes(const PsfFont& font, std::size_t newHeight);

// Writes the font with `newHeight` scan lines a glyph into `output` (psfBytes long): the
// same header but for the height and the glyph size, every glyph cut or padded with
// `topLines` lines at the top as changeCellHeight does, and the Unicode table and all
// after it byte for byte.
void writePsf(const PsfFont& font, std::size_t newHeight, std::size_t topLines,
              unsigned char* output);

// The size of a plain PSF2 header, which writePsf2Header writes.
constexpr std::size_t plainPsf2HeaderBytes = 32;

// A plain PSF2 header, version 0, for `glyphs` glyphs of `width` x `height`, with a Unicode
// table or without, into `output`.
void writePsf2Header(std::size_t glyphs, std::size_t width, std::size_t height, bool hasTable,
                     unsigned char* output);

// The font's Unicode table as a PSF2 font holds it, into `output` when it is not null (a
// PSF2 font's byte for byte, a PSF1 font's in UTF-8, entry for entry); gives its length.
std::size_t tableAsPsf2(const PsfFont& font, unsigned char* output);

} // namespace cellfit
