#include "cellfit-sheet/text_output.h"

#include "cellfit-sheet/terminal.h"
#include "companion/report.h"
#include "companion/stream_names.h"
#include "file/whole_io.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace cellfit {
namespace {

// Room for 16 bytes a column and 64 more: 16448 bytes at 1024 columns.
char textLine[maxColumns * 16 + 64];

} // namespace

void writeTextLayout(const TextLayout& layout, const char* name) {
    if (textLineBytes(layout) > sizeof textLine) {
        reportFailure(name, "too wide to draw as text");
    }
    for (std::size_t line = 0; line < textLines(layout); ++line) {
        const std::size_t length = drawTextLine(layout, line, textLine);
        if (!writeAll(STDOUT_FILENO, textLine, length)) {
            reportFailure(standardOutputName, "%s", std::strerror(errno));
        }
    }
}

void writeTextGrid(const Sheet& sheet, bool colour, const char* name) {
    const std::size_t perRow =
        cellsPerRow(terminalColumns(), sheet.font.width, sheet.font.glyphs, Arrangement::Grid);
    const TextLayout layout{.sheet = &sheet,
                            .glyphs = nullptr,
                            .cells = sheet.font.glyphs,
                            .perRow = perRow,
                            .arrangement = Arrangement::Grid,
                            .colour = colour};
    writeTextLayout(layout, name);
}

} // namespace cellfit
