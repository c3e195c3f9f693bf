#include "cellfit-psf/running_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cellfit {
namespace {

// What `setfont -V` prints on its standard output ("setfont from kbd 2.5.1"), into `text`;
// empty when it cannot be run or says nothing.
void askSetfont(char* text, std::size_t room) {
    text[0] = '\0';
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    (void)posix_spawn_file_actions_init(&actions);
    (void)posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    (void)posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    (void)posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char name[] = "setfont";
    char option[] = "-V";
    char* arguments[] = {name, option, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, name, &actions, nullptr, arguments, environ);
    (void)posix_spawn_file_actions_destroy(&actions);
    (void)close(ends[1]);
    std::size_t got = 0;
    while (spawned == 0 && got + 1 < room) {
        const ssize_t read = ::read(ends[0], text + got, room - 1 - got);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    text[got] = '\0';
    (void)close(ends[0]);
    int status = 0;
    while (spawned == 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

RunningSystem probeRunningSystem() {
    RunningSystem system{false, Version{0, 0, 0}, false, Version{0, 0, 0}};
    struct utsname names {};
    system.kernelKnown = uname(&names) == 0 && readVersion(names.release, system.kernel);
    char said[128];
    askSetfont(said, sizeof said);
    const char* kbd = std::strstr(said, " kbd ");
    system.setfontKnown = kbd != nullptr && readVersion(kbd + 5, system.kbd);
    return system;
}

} // namespace cellfit
