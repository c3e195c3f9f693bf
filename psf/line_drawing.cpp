#include "psf/line_drawing.h"

#include "font/font_image.h"

#include <cstdint>

namespace cellfit {
namespace {

constexpr std::uint32_t boxDrawingFirst = 0x2500;
constexpr std::uint32_t blocksLast = 0x259F;
constexpr std::uint32_t shadesFirst = 0x2591;
constexpr std::uint32_t shadesLast = 0x2593;
constexpr std::size_t codePageFirst = 0xB0;
constexpr std::size_t codePageLast = 0xDF;
constexpr std::size_t codePageShadesLast = 0xB2;

constexpr std::uint32_t psf1EntryEnd = 0xFFFF;
constexpr std::uint32_t psf1SequenceStart = 0xFFFE;
constexpr unsigned char psf2EntryEnd = 0xFF;
constexpr unsigned char psf2SequenceStart = 0xFE;

DrawingKind kindOfCode(std::uint32_t code) {
    if (code >= shadesFirst && code <= shadesLast) {
        return DrawingKind::Shade;
    }
    if (code >= boxDrawingFirst && code <= blocksLast) {
        return DrawingKind::Line;
    }
    return DrawingKind::None;
}

// The stronger of two kinds, a shade over a line.
DrawingKind stronger(DrawingKind a, DrawingKind b) {
    return static_cast<unsigned char>(a) > static_cast<unsigned char>(b) ? a : b;
}

// The code point of the UTF-8 character at `at`, which is moved past it; 0 for a byte that
// starts none. Only the characters a table holds for a glyph of its own matter here.
std::uint32_t nextUtf8(const unsigned char*& at, const unsigned char* end) {
    const unsigned lead = *at++;
    if (lead < 0x80) {
        return lead;
    }
    int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (continuations < 0 || end - at < continuations) {
        return 0;
    }
    std::uint32_t code = lead & (0x3FU >> static_cast<unsigned>(continuations));
    for (; continuations > 0; --continuations) {
        code = code << 6U | (*at++ & 0x3FU);
    }
    return code;
}

// The glyph's own code points, before any sequence, in a PSF1 or PSF2 entry.
DrawingKind kindOfEntry(PsfVersion version, const unsigned char* entry, std::size_t bytes) {
    DrawingKind kind = DrawingKind::None;
    const unsigned char* end = entry + bytes;
    if (version == PsfVersion::Psf1) {
        for (const unsigned char* at = entry; end - at >= 2; at += 2) {
            const std::uint32_t code = at[0] | static_cast<std::uint32_t>(at[1]) << 8U;
            if (code == psf1SequenceStart || code == psf1EntryEnd) {
                break;
            }
            kind = stronger(kind, kindOfCode(code));
        }
        return kind;
    }
    for (const unsigned char* at = entry;
         at < end && *at != psf2SequenceStart && *at != psf2EntryEnd;) {
        kind = stronger(kind, kindOfCode(nextUtf8(at, end)));
    }
    return kind;
}

// The length of the entry at `entry`, its end marker included.
std::size_t entryLength(PsfVersion version, const unsigned char* entry, const unsigned char* end) {
    const unsigned char* at = entry;
    if (version == PsfVersion::Psf1) {
        while (end - at >= 2) {
            const std::uint32_t code = at[0] | static_cast<std::uint32_t>(at[1]) << 8U;
            at += 2;
            if (code == psf1EntryEnd) {
                break;
            }
        }
    } else {
        while (at < end && *at++ != psf2EntryEnd) {
        }
    }
    return static_cast<std::size_t>(at - entry);
}

} // namespace

DrawingKind drawingKindOf(const PsfFont& font, std::size_t glyph, const unsigned char* entry,
                          std::size_t entryBytes) {
    if (font.hasTable) {
        return kindOfEntry(font.version, entry, entryBytes);
    }
    if (glyph < codePageFirst || glyph > codePageLast) {
        return DrawingKind::None;
    }
    return glyph <= codePageShadesLast ? DrawingKind::Shade : DrawingKind::Line;
}

std::size_t extendLineDrawing(const PsfFont& font, std::size_t newHeight, std::size_t topLines,
                              unsigned char* glyphs) {
    if (newHeight <= font.height) {
        return 0;
    }
    const std::size_t cell = newHeight * font.lineBytes;
    const unsigned char* entry = font.rest;
    const unsigned char* tableEnd = font.rest + font.tableBytes;
    std::size_t extended = 0;
    for (std::size_t glyph = 0; glyph < font.glyphs; ++glyph) {
        const std::size_t entryBytes =
            font.hasTable ? entryLength(font.version, entry, tableEnd) : 0;
        const DrawingKind kind = drawingKindOf(font, glyph, entry, entryBytes);
        entry += entryBytes;
        if (kind == DrawingKind::None) {
            continue;
        }
        extendCell(glyphs + glyph * cell, font.lineBytes, font.height, newHeight, topLines,
                   kind == DrawingKind::Shade);
        ++extended;
    }
    return extended;
}

} // namespace cellfit
