// cellfit-sheet: draws a bitmap screen font, headerless or PSF, as a PNG picture or as text.
#include "cellfit-sheet/options.h"
#include "companion/report.h"
#include "companion/run.h"

using namespace cellfit;

namespace cellfit {
// Usage errors open with this name and repeat it in their "Try" line.
const char* const commandName = "cellfit-sheet";
} // namespace cellfit

int main(int argc, char* argv[]) {
    openRun();
    const SheetOptions options = readArguments(argc, argv);
    switch (options.mode) {
    case Mode::Picture:
        return drawPicture(options);
    case Mode::Comparison:
        return drawComparison(options);
    case Mode::Text:
        return drawText(options);
    case Mode::TextComparison:
        return drawTextComparison(options);
    case Mode::Sample:
        return drawSample(options);
    }
    return 0;
}
