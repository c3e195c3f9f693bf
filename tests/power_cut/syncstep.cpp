// syncstep DIRECTORY COMMAND [ARGUMENT...]: runs COMMAND, and after each of its system
// calls flushes the whole file system that DIRECTORY is on (syncfs), so that what each
// call did reaches the disk before the next one starts. Exits as the command did, with
// 128+N for a command that signal N ended.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int syscallStop = SIGTRAP | 0x80;

bool leavingSyscall(pid_t command) {
    __ptrace_syscall_info info{};
    const long size = ptrace(PTRACE_GET_SYSCALL_INFO, command, sizeof info, &info);
    return size > 0 && info.op == PTRACE_SYSCALL_INFO_EXIT;
}

pid_t startTraced(char** command) {
    const pid_t child = fork();
    if (child == 0) {
        (void)ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        (void)kill(getpid(), SIGSTOP); // the tracer sets its options here
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    return child;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: syncstep directory command [argument...]\n");
        return 2;
    }
    const int fileSystem = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fileSystem < 0) {
        std::perror(argv[1]);
        return 2;
    }
    const pid_t command = startTraced(argv + 2);
    int status = 0;
    if (command < 0 || waitpid(command, &status, 0) != command || !WIFSTOPPED(status)) {
        std::perror("syncstep: start");
        (void)close(fileSystem);
        return 2;
    }
    (void)ptrace(PTRACE_SETOPTIONS, command, nullptr,
                 PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    int deliver = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, command, nullptr, deliver) != 0) {
            std::perror("syncstep: ptrace");
            return 2;
        }
        deliver = 0;
        if (waitpid(command, &status, 0) != command) {
            std::perror("syncstep: wait");
            return 2;
        }
        if (WIFEXITED(status)) {
            return WEXITSTATUS(status);
        }
        if (WIFSIGNALED(status)) {
            return 128 + WTERMSIG(status);
        }
        const int stop = WSTOPSIG(status);
        if (stop == syscallStop) {
            if (leavingSyscall(command) && syncfs(fileSystem) != 0) {
                std::perror("syncstep: syncfs");
                return 2;
            }
        } else if (stop != SIGTRAP && (status >> 16) == 0) {
            deliver = stop; // a signal for the command, handed on
        }
    }
}
