// What must hold for a whole run of cellfit-psf or cellfit-sheet on any command line, in a
// directory of its own that holds a font and an old output: it ends with 0, 1 or 2 and no
// signal (a sanitizer's finding ends it otherwise); a wrong command line (2) says so in one
// line and "Try 'COMMAND --help'."; a failure (1) ends with a line of the command's; every
// line on standard error is the command's own, or the question; and a file it was not
// asked to write is left as it was.
//
// Input: a byte whose bit 0 chooses the command, then its arguments, each ended by a NUL
// byte (eight at most). An argument with a "/" is left out, so that nothing outside the
// directory is named.
#include "fuzz/program_run.h"

#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

using harness::check;
using harness::readFile;
using harness::scratchPath;
using harness::writeFile;

namespace {

// The sample font, 256 glyphs of 16 lines that frame their code; and the old output.
const std::string& sampleFont() {
    static std::string bytes;
    if (bytes.empty()) {
        check(readFile(CELLFIT_SAMPLE_FONT, bytes) && bytes.size() == 4096, "the sample font");
    }
    return bytes;
}
const std::string oldOutput = "the old output";

// Whether the file `name` of the run holds exactly `contents`.
bool holds(const char* name, const std::string& contents) {
    std::string found;
    return readFile(scratchPath(name), found) && found == contents;
}

// Runs `binary` with `arguments` in the run's directory; the wait status.
int run(const char* binary, std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (std::string& argument : arguments) {
        // cppcheck-suppress useStlAlgorithm ; a plain loop reads as plainly here
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    char* const envp[] = {const_cast<char*>("ASAN_OPTIONS=exitcode=99"),
                          const_cast<char*>("UBSAN_OPTIONS=halt_on_error=1:exitcode=98"),
                          const_cast<char*>("COLUMNS=80"), nullptr};
    const std::string output = scratchPath(".stdout");
    const std::string errors = scratchPath(".stderr");
    return harness::runProgram(binary, argv.data(), envp,
                               {.input = "/dev/null",
                                .output = output.c_str(),
                                .errors = errors.c_str(),
                                .directory = harness::scratchDirectory().c_str()});
}

bool beginsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool sheet = (data[0] & 1U) != 0;
    const char* binary = sheet ? CELLFIT_SHEET_BINARY : CELLFIT_PSF_BINARY;
    const std::string name = sheet ? "cellfit-sheet" : "cellfit-psf";
    std::vector<std::string> arguments;
    std::string word;
    for (std::size_t i = 1; i < size && arguments.size() < 8; ++i) {
        if (data[i] != 0) {
            word += static_cast<char>(data[i]);
            continue;
        }
        if (word.find('/') != std::string::npos) {
            return 0;
        }
        arguments.push_back(word);
        word.clear();
    }
    writeFile(scratchPath("font"), sampleFont());
    writeFile(scratchPath("old"), oldOutput);
    const int status = run(binary, arguments);
    check(WIFEXITED(status), "an end by a signal");
    const int code = WEXITSTATUS(status);
    check(code == 0 || code == 1 || code == 2, "an exit status of 0, 1 or 2");
    std::string errors;
    check(readFile(scratchPath(".stderr"), errors), "standard error was kept");
    const std::string prefix = name + ": ";
    if (code == 2) {
        const std::string tryLine = "Try '" + name + " --help'.\n";
        check(beginsWith(errors, prefix) && errors.size() > tryLine.size() &&
                  errors.compare(errors.size() - tryLine.size(), tryLine.size(), tryLine) == 0 &&
                  errors.find('\n') == errors.size() - tryLine.size() - 1,
              "a wrong command line in one line and the Try line");
    }
    for (std::size_t at = 0; at < errors.size();) {
        std::size_t end = errors.find('\n', at);
        check(end != std::string::npos, "every line on standard error ended");
        const std::string line = errors.substr(at, end - at);
        check(beginsWith(line, prefix) || beginsWith(line, "Try '") ||
                  beginsWith(line, "Overwrite output file "),
              "every line on standard error the command's own");
        at = end + 1;
    }
    // the files it was not asked to write are as they were
    bool namesFont = false;
    bool namesOld = false;
    for (const std::string& argument : arguments) {
        namesFont = namesFont || argument == "font";
        namesOld = namesOld || argument == "old";
    }
    check(namesFont || holds("font", sampleFont()), "the font untouched");
    check(namesOld || holds("old", oldOutput), "the old output untouched");
    // what the run wrote goes, for the next
    for (const std::string& argument : arguments) {
        (void)unlink(scratchPath(argument).c_str());
    }
    return 0;
}
