#include "x11/x_font.h"

#include "psf/psf_font.h"
#include "x11/x_cell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cellfit {

XProblem takeCell(XFont& font, std::int64_t advance, std::int64_t ascent, std::int64_t descent) {
    const std::int64_t height = ascent + descent;
    font.width = advance < 0 ? 0 : static_cast<std::size_t>(advance);
    font.height = height < 0 ? 0 : static_cast<std::size_t>(height);
    if (advance < 1) {
        return XProblem::TooNarrow;
    }
    if (advance > static_cast<std::int64_t>(maxPsfWidth)) {
        return XProblem::TooWide;
    }
    if (height < static_cast<std::int64_t>(minPsfHeight)) {
        return XProblem::TooShort;
    }
    if (height > static_cast<std::int64_t>(maxPsfHeight)) {
        return XProblem::TooTall;
    }
    font.ascent = static_cast<std::int32_t>(ascent);
    return XProblem::None;
}

void orderGlyphs(XFont& font, std::size_t count) {
    // By code, and of one code in the order read: `bits` grows with it in both forms.
    std::sort(font.glyphs, font.glyphs + count, [](const XGlyph& a, const XGlyph& b) {
        return a.code != b.code ? a.code < b.code : a.bits < b.bits;
    });
    const XGlyph* end =
        std::unique(font.glyphs, font.glyphs + count,
                    [](const XGlyph& a, const XGlyph& b) { return a.code == b.code; });
    font.glyphCount = static_cast<std::size_t>(end - font.glyphs);
}

bool sameWidth(XFont& font, std::size_t count, std::int64_t advance) {
    const std::size_t width = advance < 0 ? 0 : static_cast<std::size_t>(advance);
    if (count == 0) {
        font.widths[0] = width;
        return true;
    }
    font.widths[1] = width;
    return width == font.widths[0];
}

bool hasBdfMagic(const unsigned char* bytes, std::size_t size) {
    constexpr char magic[] = "STARTFONT";
    constexpr std::size_t length = sizeof magic - 1;
    return size > length && std::memcmp(bytes, magic, length) == 0 &&
           (bytes[length] == ' ' || bytes[length] == '\t');
}

bool hasPcfMagic(const unsigned char* bytes, std::size_t size) {
    return size >= 4 && bytes[0] == 1 && bytes[1] == 'f' && bytes[2] == 'c' && bytes[3] == 'p';
}

void describeXProblem(XProblem problem, const XFont& font, char* text, std::size_t room) {
    const char* form = font.form == XForm::Bdf ? "BDF" : "PCF";
    switch (problem) {
    case XProblem::None:
        (void)std::snprintf(text, room, "no problem");
        return;
    case XProblem::NotX:
        (void)std::snprintf(text, room, "not a %s font", form);
        return;
    case XProblem::Malformed:
        if (font.line != 0) {
            (void)std::snprintf(text, room, "malformed %s font: line %zu: %s", form, font.line,
                                font.detail);
        } else {
            (void)std::snprintf(text, room, "malformed %s font: %s", form, font.detail);
        }
        return;
    case XProblem::TooManyGlyphs:
        (void)std::snprintf(text, room, "%s font of more than %zu glyphs", form, maxXGlyphs);
        return;
    case XProblem::NoGlyphs:
        (void)std::snprintf(text, room, "%s font without a glyph of any code", form);
        return;
    case XProblem::MixedWidths:
        (void)std::snprintf(text, room,
                            "%s font of glyphs %zu and %zu pixels wide: a console font's glyphs "
                            "are all one width",
                            form, font.widths[0], font.widths[1]);
        return;
    case XProblem::TooWide:
        (void)std::snprintf(text, room, "%s font %zu pixels wide: a console font is at most %zu",
                            form, font.width, maxPsfWidth);
        return;
    case XProblem::TooNarrow:
        (void)std::snprintf(text, room, "%s font whose glyphs advance by no pixel", form);
        return;
    case XProblem::TooTall:
        (void)std::snprintf(text, room,
                            "%s font %zu scan lines high: a console font has at most %zu", form,
                            font.height, maxPsfHeight);
        return;
    case XProblem::TooShort:
        (void)std::snprintf(text, room,
                            "%s font %zu scan lines high: a console font has at least %zu", form,
                            font.height, minPsfHeight);
        return;
    }
}

const XGlyph* xGlyphOf(const XFont& font, std::uint32_t code) {
    const XGlyph* const begin = font.glyphs;
    const XGlyph* const end = begin + font.glyphCount;
    const XGlyph* found = std::lower_bound(
        begin, end, code, [](const XGlyph& glyph, std::uint32_t c) { return glyph.code < c; });
    return found != end && found->code == code ? found : nullptr;
}

namespace {

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<unsigned char>(c | 0x20U);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Pixel `column` of the BDF row of hex digits at `row`, which the reader found long enough.
bool bdfPixel(const unsigned char* row, std::size_t column) {
    return (static_cast<unsigned>(hexValue(row[column / 4])) >> (3 - column % 4) & 1U) != 0;
}

// Pixel `column` of the PCF row at offset `row`: a byte of a reversed unit is read from
// where the unit's reversal puts it, its bits from the end the font's order says.
bool pcfPixel(const XFont& font, std::size_t row, std::size_t column) {
    std::size_t at = row + column / 8;
    if (font.reverseUnits) {
        const std::size_t unit = (at - font.bitsStart) / font.unitBytes * font.unitBytes;
        at = font.bitsStart + unit + font.unitBytes - 1 - (at - font.bitsStart - unit);
    }
    const unsigned bit = font.leftmostHigh ? 7 - column % 8 : column % 8;
    return (font.bytes[at] >> bit & 1U) != 0;
}

// The offset of the BDF row after the one at `row`: past its line's end.
std::size_t nextBdfRow(const XFont& font, std::size_t row) {
    const void* end = std::memchr(font.bytes + row, '\n', font.size - row);
    return end == nullptr
               ? font.size
               : static_cast<std::size_t>(static_cast<const unsigned char*>(end) - font.bytes) + 1;
}

} // namespace

void drawXGlyph(const XFont& font, const XGlyph& glyph, unsigned char* cell,
                std::size_t lineBytes) {
    std::memset(cell, 0, font.height * lineBytes);
    const auto width = static_cast<std::int64_t>(font.width);
    const auto height = static_cast<std::int64_t>(font.height);
    const std::size_t pcfStride = (static_cast<std::size_t>(glyph.width) + 7) / 8 + font.rowPad - 1;
    std::size_t row = glyph.bits;
    for (std::int32_t r = 0; r < glyph.height; ++r) {
        const std::int64_t y = std::int64_t{font.ascent} - glyph.top + r;
        for (std::int32_t c = 0; y >= 0 && y < height && c < glyph.width; ++c) {
            const std::int64_t x = std::int64_t{glyph.left} + c;
            const auto column = static_cast<std::size_t>(c);
            const bool lit = font.form == XForm::Bdf ? bdfPixel(font.bytes + row, column)
                                                     : pcfPixel(font, row, column);
            if (lit && x >= 0 && x < width) {
                cell[static_cast<std::size_t>(y) * lineBytes + static_cast<std::size_t>(x) / 8] |=
                    static_cast<unsigned char>(0x80U >> (static_cast<unsigned>(x) % 8));
            }
        }
        row = font.form == XForm::Bdf ? nextBdfRow(font, row)
                                      : row + pcfStride / font.rowPad * font.rowPad;
    }
}

} // namespace cellfit
