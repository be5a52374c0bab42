#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::e2e {

// The environment of this test program as NAME=VALUE entries, less `drop`.
std::vector<std::string> environmentWithout(const std::vector<std::string>& drop);

// A program started by the test, its standard output and standard error
// written to files. The destructor ends it (SIGTERM, then SIGKILL) if it
// still runs, so no test leaves a process behind.
class ChildProcess final {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& stdout_path, const std::string& stderr_path);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status once the process has ended within `timeout` (128 plus
    // the signal number when a signal ended it); absent while it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    void signal(int number) const;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct CommandResult {
    int status = -1;
    std::string output;  // standard output only
};

// Runs a short command to its end and returns its status and output; a
// command that takes longer than `timeout` is ended and reports -1.
CommandResult runCommand(const std::vector<std::string>& argv,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace ostrel::e2e
