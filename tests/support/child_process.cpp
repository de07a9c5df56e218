/*
 * Runs child programs through fork and execv. startQuietly discards the child's output and returns
 * at once with its pid, for the caller to kill or wait on. runToEnd collects stdout and stderr
 * through a pipe until end of file and then reaps the child. Both use execWithOutput, which
 * redirects descriptors 1 and 2 before the exec.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvo::test {

namespace {

// In the child: stdout and stderr go to `output`, then the program replaces the child.
[[noreturn]] void execWithOutput(const std::vector<std::string>& args, int output) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    dup2(output, 1);
    dup2(output, 2);
    // execv does not search PATH, so args[0] must be a path to the program.
    execv(argv[0], argv.data());
    // Reached only if the exec fails. _exit skips the parent's atexit handlers and stdio flushing,
    // which the child inherited.
    _exit(127);
}

}  // namespace

pid_t startQuietly(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child != 0) return child;
    execWithOutput(args, open("/dev/null", O_WRONLY));
}

Finished runToEnd(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        execWithOutput(args, pipeEnds[1]);
    }
    // The parent closes its write end, so the read loop sees end of file once the child's copies
    // are closed; without this, read would block forever.
    close(pipeEnds[1]);
    Finished finished;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        finished.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    // A failed fork gives -1. The read loop has already ended at once in that case, because no
    // write end is left open.
    finished.exit = child > 0 ? waitForExit(child) : -1;
    return finished;
}

int waitForExit(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tarvo::test
