// What must hold for any X font that reads, BDF or PCF: its glyphs in order of their codes,
// each once, its cell within what a console takes, every glyph drawn within its cell's
// bytes, and the console font it becomes, in its own order or like a small console font,
// a PSF2 font that reads back whole, of the glyphs and cell promised.
#pragma once

#include "fuzz/check.h"
#include "psf/psf_font.h"
#include "x11/console_font.h"
#include "x11/x_font.h"

#include <cstring>

namespace harness {

inline cellfit::XGlyph xGlyphs[cellfit::maxXGlyphs];
inline unsigned char madePsf[std::size_t{4} << 20U];

// A PSF2 font of 3 glyphs 8x1, for --like: 'A' and 'a', U+0104, then none the font has.
constexpr unsigned char likeFont[] = {
    0x72, 0xb5, 0x4a, 0x86, 0, 0,   0,   0,    32,   0,    0,    0,    1,    0,    0,
    0,    3,    0,    0,    0, 1,   0,   0,    0,    1,    0,    0,    0,    8,    0,
    0,    0,    1,    2,    3, 'A', 'a', 0xff, 0xc4, 0x84, 0xff, 0xe2, 0x98, 0xba, 0xff};

inline void checkConsoleFont(cellfit::XChoiceProblem problem, const cellfit::XFont& font,
                             const cellfit::XConsoleFont& made, std::size_t glyphs) {
    if (problem != cellfit::XChoiceProblem::None) {
        return;
    }
    check(made.glyphs == glyphs && made.blank <= glyphs && made.bytes <= sizeof madePsf);
    cellfit::PsfFont psf{};
    check(cellfit::readPsf(madePsf, made.bytes, psf) == cellfit::PsfProblem::None, "reads back");
    check(psf.glyphs == glyphs && psf.width == font.width && psf.height == font.height);
    check(psf.restBytes == psf.tableBytes, "nothing after the table");
}

inline void checkXFont(const cellfit::XFont& font) {
    using namespace cellfit;
    check(font.glyphCount >= 1 && font.glyphCount <= maxXGlyphs);
    check(font.width >= 1 && font.width <= maxPsfWidth);
    check(font.height >= minPsfHeight && font.height <= maxPsfHeight);
    for (std::size_t i = 1; i < font.glyphCount; ++i) {
        check(font.glyphs[i - 1].code < font.glyphs[i].code, "in order, each code once");
    }
    // one cell more, which no glyph may reach
    static unsigned char cell[maxPsfHeight * 8 + 1];
    const std::size_t lineBytes = (font.width + 7) / 8;
    for (std::size_t i = 0; i < font.glyphCount; ++i) {
        cell[font.height * lineBytes] = 0xA5;
        drawXGlyph(font, font.glyphs[i], cell, lineBytes);
        check(cell[font.height * lineBytes] == 0xA5, "within the cell");
        check(xGlyphOf(font, font.glyphs[i].code) == &font.glyphs[i]);
    }
    XConsoleFont made{};
    checkConsoleFont(makeConsoleFont(font, nullptr, madePsf, sizeof madePsf, made), font, made,
                     256);
    PsfFont like{};
    check(readPsf(likeFont, sizeof likeFont, like) == PsfProblem::None);
    checkConsoleFont(makeConsoleFont(font, &like, madePsf, sizeof madePsf, made), font, made, 3);
}

// What a read of any bytes must give: a reason for a refusal, or a font that holds.
inline void checkXRead(cellfit::XProblem problem, const cellfit::XFont& font) {
    char reason[256];
    describeXProblem(problem, font, reason, sizeof reason);
    check(reason[0] != '\0');
    if (problem == cellfit::XProblem::None) {
        checkXFont(font);
    }
}

} // namespace harness
