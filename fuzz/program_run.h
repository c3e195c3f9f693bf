// What the fuzz targets that start a program share: the files of a run are kept in a
// scratch directory of the target's own, and a program is started with its standard streams
// on files, and waited for.
#pragma once

#include "fuzz/check.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

namespace harness {

// The directory, made at the first call, that every run of the target works in.
inline const std::string& scratchDirectory() {
    static std::string directory;
    if (directory.empty()) {
        char pattern[] = "/tmp/fuzz-run.XXXXXX";
        check(mkdtemp(pattern) != nullptr, "a temporary directory");
        directory = pattern;
    }
    return directory;
}

inline std::string scratchPath(const std::string& name) {
    return scratchDirectory() + "/" + name;
}

inline void writeFile(const std::string& path, const std::string& contents) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "writing a file for the run");
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    check(std::fclose(file) == 0 && written, "writing a file for the run");
}

// The whole of the file at `path` into `contents`; false, with `contents` as it was, where
// there is no such file.
inline bool readFile(const std::string& path, std::string& contents) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    contents.clear();
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        contents.append(buffer, count);
    }
    (void)std::fclose(file); // read only
    return true;
}

// Where a started program's standard streams go, and the directory it starts in (none: the
// target's own). Output files are made or emptied.
struct Streams {
    const char* input = nullptr;
    const char* output = nullptr;
    const char* errors = nullptr;
    const char* directory = nullptr;
};

// Starts `program` (found on PATH where it has no "/") with `argv` and `envp`, and waits for
// it to end; its wait status.
inline int runProgram(const char* program, char* const argv[], char* const envp[],
                      const Streams& streams) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.directory != nullptr) {
        posix_spawn_file_actions_addchdir_np(&actions, streams.directory);
    }
    posix_spawn_file_actions_addopen(&actions, 0, streams.input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, streams.output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, streams.errors, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    check(posix_spawnp(&pid, program, &actions, nullptr, argv, envp) == 0, "starting a program");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        check(errno == EINTR, "waiting for a program");
    }
    return status;
}

} // namespace harness
