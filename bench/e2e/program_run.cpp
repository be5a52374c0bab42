/*
 * Sets up a private copy of the program, starts it and finds its window. The constructor copies
 * the files, writes a skin and then a config naming that skin, and only then starts the process,
 * since the program reads them at start. waitForDisplayWindow comes next and may block for up to a
 * minute. A separate function scans /proc for other processes that hold the same device.
 */
#include "program_run.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "practice_skin.h"
#include "x11_windows.h"

namespace ostrel::e2e {

namespace fs = std::filesystem;

namespace {

const char* const PROGRAM_FILES[] = {"ostrel", "font.ttf", "icon.ico", "icon.png"};

std::string configText(const RunSettings& settings, const SkinLayout& layout,
                       const std::string& device_path) {
    std::ostringstream text;
    text << "type=" << common::consoleInfo(settings.console).label << "\nport=" << device_path
         << "\nskin=" << layout.name << "\nskin_dir=" << layout.dir
         << "\nbackground=" << layout.background << "\nbackground_image=" << layout.background_image
         << "\nshow_counters=1\nshow_menu=1\n";
    if (settings.display_delay_ms > 0)
        text << "display_delay_ms=" << settings.display_delay_ms << "\n";
    return text.str();
}

}  // namespace

std::vector<pid_t> otherHolders(const std::string& device_path, const std::vector<pid_t>& allowed) {
    std::vector<pid_t> holders;
    std::error_code error;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (std::find(allowed.begin(), allowed.end(), pid) != allowed.end()) continue;
        std::error_code unreadable;  // processes come and go, and some are not ours to read
        for (const fs::directory_entry& fd :
             fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            // A descriptor closed in the meantime gives an empty path, which matches nothing; one
            // match is enough to list the process.
            if (fs::read_symlink(fd.path(), gone) == device_path) {
                holders.push_back(pid);
                break;
            }
        }
    }
    return holders;
}

ProgramRun::ProgramRun(const std::string& program_dir, const RunSettings& settings,
                       const std::string& device_path) {
    for (const char* file : PROGRAM_FILES) {
        fs::copy_file(fs::path(program_dir) / file, dir_.path() / file);
    }
    layout_ = settings.practice ? writePracticeSkin(dir_.path() / "skins",
                                                    fs::path(program_dir) / "skins" / "gamecube")
                                : writeScratchSkin(dir_.path() / "skins", settings.console,
                                                   settings.width, settings.height);
    device_path_ = device_path;
    // The config must lie where --profile will look: a profile "fast" gives
    // profiles/fast/config.txt.
    const std::string config =
        settings.profile.empty() ? "config.txt" : "profiles/" + settings.profile + "/config.txt";
    dir_.write(config, configText(settings, layout_, device_path));
    std::vector<std::string> command{dir_.file("ostrel"), "--port", device_path, "--go"};
    if (!settings.profile.empty()) command.insert(command.end(), {"--profile", settings.profile});
    if (settings.record) command.insert(command.end(), {"--record", dir_.file("session.txt")});
    if (settings.serve_port > 0) {
        command.insert(command.end(), {"--serve", std::to_string(settings.serve_port)});
    }
    // Both output streams share one file, which output() reads back. The two variables are removed
    // because a value such as "offscreen" would keep the window off the X server.
    process_ = std::make_unique<ChildProcess>(
        command, environmentWithout({"QT_QPA_PLATFORM", "SDL_VIDEODRIVER"}),
        dir_.file("output.txt"), dir_.file("output.txt"));
}

unsigned long ProgramRun::waitForDisplayWindow() {
    // Other copies of the program may be showing windows of their own.
    const auto window =
        waitForWindow("^Ostrel - .* - " + device_path_ + " \\(", std::chrono::seconds(60));
    if (!window) throw std::runtime_error("no display window; the program said:\n" + output());
    return *window;
}

std::string ProgramRun::output() const {
    return testing::readFile(dir_.file("output.txt"));
}

}  // namespace ostrel::e2e
