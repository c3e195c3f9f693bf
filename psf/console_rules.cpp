#include "psf/console_rules.h"

#include "psf/unicode_table.h"
#include "utf8/utf8.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace cellfit {
namespace {

// Every entry of a PSF2 table is UTF-8 characters, and sequences each begun by 0xFE.
bool validUtf8Table(const unsigned char* table, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        if (table[at] == psf2EntryEnd || table[at] == psf2SequenceStart) {
            ++at;
            continue;
        }
        const Utf8Character read = readSetfontCharacter(table + at, table + size);
        if (!read.valid) {
            return false;
        }
        at += read.length;
    }
    return true;
}

// The glyph count the console holds `glyphs` in, or 0 when it holds too many.
std::size_t slotFor(std::size_t glyphs) {
    // The first slot with room wins, so glyphSlots must stay in ascending order: 255 gives 256,
    // 257 gives 512, 513 gives 0.
    const auto* slots = std::begin(consoleLimits.glyphSlots);
    const auto* end = std::end(consoleLimits.glyphSlots);
    const auto* slot =
        std::find_if(slots, end, [glyphs](std::size_t room) { return glyphs <= room; });
    return slot == end ? 0 : *slot;
}

// The number at `text`, its digits passed over; false where there is no digit or the number
// is past any version's.
bool readNumber(const char*& text, unsigned& number) {
    number = 0;
    const char* start = text;
    for (; *text >= '0' && *text <= '9'; ++text) {
        number = number * 10 + static_cast<unsigned>(*text - '0');
        if (number > 99999) {
            return false;
        }
    }
    return text != start;
}

} // namespace

bool readVersion(const char* text, Version& version) {
    version = Version{0, 0, 0};
    if (!readNumber(text, version.major) || *text++ != '.' || !readNumber(text, version.minor)) {
        return false;
    }
    if (*text == '.') {
        const char* patch = text + 1;
        (void)readNumber(patch, version.patch);
    }
    return true;
}

bool isBefore(Version version, Version other) {
    if (version.major != other.major) {
        return version.major < other.major;
    }
    if (version.minor != other.minor) {
        return version.minor < other.minor;
    }
    return version.patch < other.patch;
}

int checkForConsole(const PsfFont& font, std::size_t height, ConsoleFinding* findings) {
    int count = 0;
    const auto note = [&](ConsoleWarning warning, std::size_t value) {
        findings[count++] = ConsoleFinding{warning, value};
    };
    if (font.unknownMode) {
        note(ConsoleWarning::UnknownMode, 0);
    }
    if (font.version == PsfVersion::Psf2 && font.hasTable &&
        !validUtf8Table(font.rest, font.tableBytes)) {
        note(ConsoleWarning::TableNotUtf8, 0);
    }
    if (font.restBytes > font.tableBytes) {
        note(ConsoleWarning::TrailingBytes, font.restBytes - font.tableBytes);
    }
    if (font.width > consoleLimits.maxWidth) {
        note(ConsoleWarning::TooWide, font.width);
    } else if (font.width > consoleLimits.oldMaxSide) {
        note(ConsoleWarning::WideForOld, font.width);
    } else if (font.width != consoleLimits.textModeWidth) {
        note(ConsoleWarning::WidthNotText, font.width);
    }
    if (height > consoleLimits.maxHeight) {
        note(ConsoleWarning::TooHigh, height);
    } else if (height > consoleLimits.oldMaxSide) {
        note(ConsoleWarning::TallForOld, height);
    }
    if (slotFor(font.glyphs) == 0) {
        note(ConsoleWarning::TooManyGlyphs, font.glyphs);
    } else if (slotFor(font.glyphs) != font.glyphs) {
        note(ConsoleWarning::GlyphsPadded, font.glyphs);
    }
    return count;
}

void describeConsoleFinding(const ConsoleFinding& finding, char* text, std::size_t room) {
    const std::size_t value = finding.value;
    switch (finding.warning) {
    case ConsoleWarning::UnknownMode:
        (void)std::snprintf(text, room, "PSF1 mode bits above 2 are set; setfont will refuse it");
        return;
    case ConsoleWarning::TableNotUtf8:
        (void)std::snprintf(text, room,
                            "the Unicode table is not valid UTF-8; setfont will refuse it");
        return;
    case ConsoleWarning::TrailingBytes:
        (void)std::snprintf(text, room,
                            "%zu byte%s after the end of the font; setfont will refuse it", value,
                            value == 1 ? "" : "s");
        return;
    case ConsoleWarning::WidthNotText:
        (void)std::snprintf(
            text, room,
            "width %zu; the text-mode console will refuse it (a framebuffer console loads it)",
            value);
        return;
    case ConsoleWarning::WideForOld:
    case ConsoleWarning::TallForOld:
        (void)std::snprintf(text, room,
                            "%s %zu, over %zu; the text-mode console will refuse it, as will a "
                            "framebuffer console before %s and setfont before %s",
                            finding.warning == ConsoleWarning::WideForOld ? "width" : "height",
                            value, consoleLimits.oldMaxSide, consoleLimits.newKernel,
                            consoleLimits.newSetfont);
        return;
    case ConsoleWarning::TooWide:
        (void)std::snprintf(text, room, "width %zu, over %zu; setfont will refuse it", value,
                            consoleLimits.maxWidth);
        return;
    case ConsoleWarning::TooHigh:
        (void)std::snprintf(text, room, "height %zu, over %zu; setfont will refuse it", value,
                            consoleLimits.maxHeight);
        return;
    case ConsoleWarning::TooManyGlyphs:
        (void)std::snprintf(text, room, "%zu glyphs, over %zu; the console will refuse it", value,
                            consoleLimits.glyphSlots[1]);
        return;
    case ConsoleWarning::GlyphsPadded:
        (void)std::snprintf(text, room, "%zu glyph%s; the console will pad %s to %zu", value,
                            value == 1 ? "" : "s", value == 1 ? "it" : "them", slotFor(value));
        return;
    case ConsoleWarning::Kinds:
        break;
    }
    text[0] = '\0';
}

} // namespace cellfit
