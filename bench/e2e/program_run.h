#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_skin.h"
#include "support/temp_dir.h"

// The program as a user runs it, from a scratch copy of its runtime
// directory with a config.txt that selects a scratch skin, so that --go
// opens the display window at once.
namespace ostrel::e2e {

struct RunSettings {
    Console console = Console::gamecube;
    int width = 640, height = 480;
    int display_delay_ms = 0;
    bool record = false;  // the program records the session to a file (--record)
    int serve_port = 0;   // the program serves its browser source here (--serve); 0: not
    std::string profile;  // the program runs with --profile; empty: the default config.txt
    // The bundled GameCube skin on its Practice background instead of a
    // scratch skin (the console must be the GameCube; the size is the skin's).
    bool practice = false;
};

// Processes other than `allowed` that hold `device_path` open. A program
// left over from an earlier run keeps reopening its old port, and when a
// new pseudo-terminal gets that number it reads part of the stream.
std::vector<pid_t> otherHolders(const std::string& device_path, const std::vector<pid_t>& allowed);

class ProgramRun final {
public:
    // Copies the program from `program_dir`, writes the skin and config.txt,
    // and starts it on `device_path`. Throws when it cannot start.
    ProgramRun(const std::string& program_dir, const RunSettings& settings,
               const std::string& device_path);

    // The display window, once it is up; throws after 60 s without it.
    unsigned long waitForDisplayWindow();
    const SkinLayout& layout() const { return layout_; }
    pid_t pid() const { return process_->pid(); }
    bool running() { return process_->running(); }
    // The program's own output so far, for a failure message.
    std::string output() const;

private:
    testing::TempDir dir_;
    std::string device_path_;
    SkinLayout layout_;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace ostrel::e2e
