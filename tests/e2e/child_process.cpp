/*
 * Starts programs with posix_spawnp, sends their output to files and learns their exit status by
 * polling waitpid. One optional status is the shared state: it stays empty until the child has
 * been reaped, and once set it ends further waits, blocks signals and lets the destructor return
 * at once. Running a command to its end uses the same class, with a scratch file that is read
 * after the child is gone.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

extern char** environ;

namespace ostrel::e2e {

namespace {

// The result points into `texts`, so those strings must outlive it unchanged. The closing null
// marks the end of the list for posix_spawnp.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (const std::string& text : texts) result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
    return env;
}

// Exit code 3 gives 3, while an end by SIGKILL (9) gives 128 + 9 = 137.
int decodeStatus(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

}  // namespace

std::vector<std::string> environmentWithout(const std::vector<std::string>& drop) {
    std::vector<std::string> env;
    for (const std::string& entry : currentEnvironment()) {
        // Without a '=' find returns npos and the whole entry is the name. Comparing whole names
        // means dropping "HOME" keeps "HOME_X".
        const std::string name = entry.substr(0, entry.find('='));
        bool dropped = false;
        for (const std::string& unwanted : drop) dropped = dropped || name == unwanted;
        if (!dropped) env.push_back(entry);
    }
    return env;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& stdout_path,
                           const std::string& stderr_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (stderr_path == stdout_path) {
        // Sharing one open file keeps a common write position; opening the path twice would let
        // the two streams overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() {
    if (!running()) return;
    signal(SIGTERM);
    if (waitForExit(std::chrono::seconds(5))) return;
    signal(SIGKILL);
    // SIGKILL alone would leave a zombie; this wait reaps it.
    waitForExit(std::chrono::seconds(5));
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int raw = 0;
        // The poll comes before the deadline check, so running() gets a real answer with a timeout
        // of zero.
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            status_ = decodeStatus(raw);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

bool ChildProcess::running() {
    return !waitForExit(std::chrono::milliseconds(0));
}

void ChildProcess::signal(int number) const {
    // Once reaped, the pid may belong to another process.
    if (!status_) ::kill(pid_, number);
}

CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    char pattern[] = "/tmp/ostrel-e2e-output-XXXXXX";
    // mkstemp writes the real name over the Xs, so `pattern` is the file's path from here on.
    const int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::close(fd);
    CommandResult result;
    {
        // The block's end stops a child that overran its time, so nothing still writes when the
        // file is read.
        ChildProcess child(argv, currentEnvironment(), pattern, "/dev/null");
        result.status = child.waitForExit(timeout).value_or(-1);
    }
    result.output = testing::readFile(pattern);
    ::unlink(pattern);
    return result;
}

}  // namespace ostrel::e2e
