#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "config/config.h"
#include "config/setting_table.h"
#include "support/temp_dir.h"

using namespace ostrel::config;
using ostrel::testing::readFile;
using ostrel::testing::TempDir;

namespace fs = std::filesystem;

namespace {

// A process that saves its profile's settings once for each byte it reads
// from `go`, and answers each save on `done`.
void saveOnEachSignal(const std::string& file, const std::string& profile, int go, int done) {
    const Config cfg(file, programDefaults());
    char round = 0;
    while (::read(go, &round, 1) == 1) {
        Settings values;
        values.set("port", "/dev/pts/" + profile + "-" + std::to_string(int(round)));
        values.set("skin", "Skin of " + profile);
        values.set("display_delay_ms", static_cast<long long>(round));
        const bool saved = cfg.saveAll(values).ok();
        if (::write(done, saved ? "y" : "n", 1) != 1) break;
    }
    ::_exit(0);
}

struct Saver {
    pid_t pid = -1;
    int go = -1;    // the parent writes here
    int done = -1;  // and reads here
};

Saver startSaver(const std::string& file, const std::string& profile) {
    int go[2], done[2];
    if (::pipe(go) != 0 || ::pipe(done) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(go[1]);
        ::close(done[0]);
        saveOnEachSignal(file, profile, go[0], done[1]);
    }
    ::close(go[0]);
    ::close(done[1]);
    return {pid, go[1], done[0]};
}

std::string expectedFile(const std::string& profile, int round) {
    std::string text;
    for (const SettingDescriptor& setting : settingTable()) {
        const long long value = setting.key == "display_delay_ms" ? round : setting.default_value;
        text += std::string(setting.key) + "=" + std::to_string(value) + "\n";
    }
    return text + "port=/dev/pts/" + profile + "-" + std::to_string(round) + "\nskin=Skin of " +
           profile + "\n";
}

}  // namespace

// Two processes, each with a profile of its own, save in the same instant a
// hundred times; each file must then hold exactly its own process's last
// save, and no temporary file may be left in either folder.
TEST(Profiles, ConcurrentSavesOfTwoProfilesStayWholeAndApart) {
    TempDir dir;
    const std::vector<std::string> names{"P1", "P2"};
    std::vector<Saver> savers;
    for (const std::string& name : names) {
        fs::create_directories(dir.path() / "profiles" / name);
        savers.push_back(startSaver(dir.file("profiles/" + name + "/config.txt"), name));
    }
    for (int round = 1; round <= 100; ++round) {
        const char byte = static_cast<char>(round);
        for (const Saver& saver : savers) ASSERT_EQ(::write(saver.go, &byte, 1), 1);
        for (const Saver& saver : savers) {
            char answer = 0;
            ASSERT_EQ(::read(saver.done, &answer, 1), 1);
            ASSERT_EQ(answer, 'y') << "round " << round;
        }
        for (const std::string& name : names) {
            ASSERT_EQ(readFile(dir.file("profiles/" + name + "/config.txt")),
                      expectedFile(name, round))
                << "round " << round;
        }
    }
    // Each child holds copies of the other's pipes, so both hear the end
    // only once every writer is closed.
    for (const Saver& saver : savers) ::close(saver.go);
    for (const Saver& saver : savers) {
        ::waitpid(saver.pid, nullptr, 0);
        ::close(saver.done);
    }
    for (const std::string& name : names) {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path() / "profiles" / name)) {
            files.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(files, std::vector<std::string>{"config.txt"});
    }
}
