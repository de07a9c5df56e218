#pragma once
// Programs run by a test as a workstation or cron would run them, for killing at any moment.
#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvo::test {

// Starts `args[0]` with the rest as its arguments, its output discarded.
pid_t startQuietly(const std::vector<std::string>& args);
// Waits for the child: its exit status, -1 when it did not end normally (killed).
int waitForExit(pid_t child);

struct Finished {
    int exit = -1;  // as waitForExit gives it
    std::string output;  // what it wrote on stdout and stderr
};
// Runs `args[0]` with the rest as its arguments to its end.
Finished runToEnd(const std::vector<std::string>& args);

}  // namespace tarvo::test
