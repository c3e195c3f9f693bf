// What must hold for a whole run of cellfit on any font bytes and any `height` text, in a
// temporary directory: it ends with 0 or 255 and no signal, prints nothing on standard
// output and exactly the expected messages on standard error, and leaves the output file
// holding the converted font, or as it was.
//
// Input: a byte of flags (bit 0: the output file exists; bit 1: the answer is yes), a
// byte with the length of the height text, the text, then the font bytes.
#include "fuzz/program_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using harness::check;
using harness::readFile;
using harness::scratchPath;
using harness::writeFile;

namespace {

const std::string banner =
    "\nCellfit Version " CELLFIT_VERSION " - copyright 2026 the Cellfit developers\n";
const std::string oldContents = "the old output file";

// Runs cellfit in.font out.font HEIGHT in the work directory; the wait status.
int runCellfit(const std::string& heightText) {
    const std::string in = scratchPath("in.font");
    const std::string out = scratchPath("out.font");
    char* const argv[] = {const_cast<char*>(CELLFIT_BINARY), const_cast<char*>(in.c_str()),
                          const_cast<char*>(out.c_str()), const_cast<char*>(heightText.c_str()),
                          nullptr};
    char* const envp[] = {const_cast<char*>("ASAN_OPTIONS=exitcode=99"),
                          const_cast<char*>("UBSAN_OPTIONS=halt_on_error=1:exitcode=98"), nullptr};
    const std::string answer = scratchPath("answer");
    const std::string output = scratchPath("stdout");
    const std::string errors = scratchPath("stderr");
    return harness::runProgram(
        CELLFIT_BINARY, argv, envp,
        {.input = answer.c_str(), .output = output.c_str(), .errors = errors.c_str()});
}

// The requested height as strtoll reads it, kept just outside 4..32 when beyond.
long long requestedHeight(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value < 4 ? 3 : value > 32 ? 33 : value;
}

std::string converted(const std::string& font, std::size_t newHeight) {
    const std::size_t oldHeight = font.size() / 256;
    std::string result(256 * newHeight, '\0');
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        for (std::size_t line = 0; line < newHeight && line < oldHeight; ++line) {
            result[glyph * newHeight + line] = font[glyph * oldHeight + line];
        }
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 9000) {
        return -1;
    }
    const bool outputExists = (data[0] & 1) != 0;
    const bool answerYes = (data[0] & 2) != 0;
    const std::size_t textLength = std::min<std::size_t>(data[1] % 24, size - 2);
    std::string heightText(data + 2, data + 2 + textLength);
    heightText.resize(std::strlen(heightText.c_str())); // an argument ends at its first NUL
    const std::string font(data + 2 + textLength, data + size);

    writeFile(scratchPath("in.font"), font);
    writeFile(scratchPath("answer"), answerYes ? "?y\n" : "?n\n");
    (void)std::remove(scratchPath("out.font").c_str()); // absent already after most runs
    if (outputExists) {
        writeFile(scratchPath("out.font"), oldContents);
    }

    const int status = runCellfit(heightText);
    check(WIFEXITED(status), "cellfit ends by exiting, not by a signal");
    const int exitStatus = WEXITSTATUS(status);
    check(exitStatus == 0 || exitStatus == 255, "the exit status is 0 or 255");

    std::string out;
    std::string err;
    std::string result;
    check(readFile(scratchPath("stdout"), out) && out.empty(), "nothing on standard output");
    check(readFile(scratchPath("stderr"), err), "standard error was kept");
    const std::string outfile = scratchPath("out.font");
    const bool haveResult = readFile(outfile, result);

    std::string expected = banner;
    bool written = false;
    if (font.empty()) {
        expected += "Empty input file: " + scratchPath("in.font") + "\n";
    } else if (font.size() > 8447) {
        expected += "Too big input file: " + scratchPath("in.font") + "\n";
    } else {
        expected += "\nInput font is " + std::to_string(font.size() / 256) + " scan lines high\n";
        const long long height = requestedHeight(heightText);
        if (height > 32) {
            expected += "New character height too big\n";
        } else if (height < 4) {
            expected += "New character height too small\n";
        } else {
            if (outputExists) {
                expected += "Overwrite output file " + outfile + " ? (y/n)\n";
            }
            if (outputExists && !answerYes) {
                expected += "Processing terminated\n";
            } else {
                expected += "\nNew font created...\n";
                written = true;
                check(haveResult && result == converted(font, static_cast<std::size_t>(height)),
                      "the output file holds the converted font");
            }
        }
    }
    check(err == expected, "standard error holds exactly the expected messages");
    check(exitStatus == (written ? 0 : 255), "0 exactly when a font was written");
    if (!written) {
        check(outputExists ? haveResult && result == oldContents : !haveResult,
              "a failed run leaves the output file as it was");
    }
    return 0;
}
