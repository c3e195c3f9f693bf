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
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

std::string workDirectory() {
    static std::string directory;
    if (directory.empty()) {
        char pattern[] = "/tmp/companion-fuzz.XXXXXX";
        check(mkdtemp(pattern) != nullptr, "a temporary directory");
        directory = pattern;
    }
    return directory;
}

std::string path(const std::string& name) {
    return workDirectory() + "/" + name;
}

void writeFile(const std::string& name, const std::string& contents) {
    std::FILE* file = std::fopen(path(name).c_str(), "wb");
    check(file != nullptr, "writing a file for the run");
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    check(std::fclose(file) == 0 && written, "writing a file for the run");
}

std::string readFile(const std::string& name) {
    std::string contents;
    std::FILE* file = std::fopen(path(name).c_str(), "rb");
    if (file == nullptr) {
        return contents;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        contents.append(buffer, count);
    }
    (void)std::fclose(file); // read only
    return contents;
}

// The sample font, 256 glyphs of 16 lines that frame their code; and the old output.
const std::string& sampleFont() {
    static std::string bytes;
    if (bytes.empty()) {
        std::FILE* in = std::fopen(CELLFIT_SAMPLE_FONT, "rb");
        check(in != nullptr, "the sample font");
        bytes.resize(4096);
        check(std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size(), "the sample font");
        (void)std::fclose(in);
    }
    return bytes;
}
const std::string oldOutput = "the old output";

int run(const char* binary, std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDirectory().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, path(".stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, path(".stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (std::string& argument : arguments) {
        // cppcheck-suppress useStlAlgorithm ; a plain loop reads as plainly here
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    char* const envp[] = {const_cast<char*>("ASAN_OPTIONS=exitcode=99"),
                          const_cast<char*>("UBSAN_OPTIONS=halt_on_error=1:exitcode=98"),
                          const_cast<char*>("COLUMNS=80"), nullptr};
    pid_t pid = 0;
    check(posix_spawn(&pid, binary, &actions, nullptr, argv.data(), envp) == 0, "starting it");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        check(errno == EINTR, "waiting for it");
    }
    return status;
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
    writeFile("font", sampleFont());
    writeFile("old", oldOutput);
    const int status = run(binary, arguments);
    check(WIFEXITED(status), "an end by a signal");
    const int code = WEXITSTATUS(status);
    check(code == 0 || code == 1 || code == 2, "an exit status of 0, 1 or 2");
    const std::string errors = readFile(".stderr");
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
    check(namesFont || readFile("font") == sampleFont(), "the font untouched");
    check(namesOld || readFile("old") == oldOutput, "the old output untouched");
    // what the run wrote goes, for the next
    for (const std::string& argument : arguments) {
        (void)unlink(path(argument).c_str());
    }
    return 0;
}
