#include "psf/line_drawing.h"

#include "font/font_image.h"
#include "psf/unicode_table.h"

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

// The stronger kind of the code points the glyph's entry gives it.
DrawingKind kindOfEntry(const PsfFont& font, const unsigned char* entry, std::size_t bytes) {
    std::uint32_t codes[64];
    const std::size_t count = entryCodes(font, entry, bytes, codes, sizeof codes / sizeof codes[0]);
    DrawingKind kind = DrawingKind::None;
    for (std::size_t i = 0; i < count; ++i) {
        kind = stronger(kind, kindOfCode(codes[i]));
    }
    return kind;
}

} // namespace

DrawingKind drawingKindOf(const PsfFont& font, std::size_t glyph, const unsigned char* entry,
                          std::size_t entryBytes) {
    if (font.hasTable) {
        return kindOfEntry(font, entry, entryBytes);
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
        const std::size_t entryBytes = font.hasTable ? entryLength(font, entry, tableEnd) : 0;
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
