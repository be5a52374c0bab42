/*
 * Runs one simulator process per console for as long as a DemoAdapters object lives. The
 * constructor makes a private folder, starts the processes and gathers their link paths;
 * waitForLinks then publishes in ports_ those that really appear. The destructor ends the
 * processes in its body, before folder_, a member destroyed afterwards, removes the folder that
 * holds the links.
 */
#include "demo_adapters.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>

#include "common/game_console/game_console.h"

namespace ostrel::app {

namespace {

constexpr int START_TIMEOUT_MS = 5000;
constexpr int STOP_TIMEOUT_MS = 2000;

QString folderTemplate(const std::string& runtime_dir) {
    const QString base =
        runtime_dir.empty() ? QDir::tempPath() : QString::fromStdString(runtime_dir);
    return base + "/ostrel-demo-XXXXXX";
}

}  // namespace

DemoAdapters::DemoAdapters(const std::string& simulator, const std::string& runtime_dir,
                           const common::Output& output)
    : folder_(folderTemplate(runtime_dir)) {
    if (!folder_.isValid()) {
        output.print("Error - Cannot make a folder for the demo adapters: " +
                     folder_.errorString().toStdString());
        return;
    }
    std::map<std::string, std::string> links;
    for (const common::ConsoleInfo& info : common::consoles()) {
        const std::string console(info.name);
        const QString link = folder_.filePath(QString::fromStdString(console));
        auto process = std::make_unique<QProcess>();
        process->setProgram(QString::fromStdString(simulator));
        process->setArguments({"--console", QString::fromStdString(console), "--link", link});
        // Nobody reads the simulator's "plugged" lines; its errors reach the console.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A simulator outlives no Ostrel, even one that is killed.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // The death signal is tied to the thread that calls start(), so that thread must last as
        // long as the simulators should.
        process->start();
        if (!process->waitForStarted(START_TIMEOUT_MS)) {
            output.print("Error - Cannot start the adapter simulator " + simulator + ": " +
                         process->errorString().toStdString());
            continue;
        }
        links[console] = link.toStdString();
        simulators_.push_back(std::move(process));
    }
    waitForLinks(links);
}

// The launcher lists only paths that exist, so each link must be there first.
void DemoAdapters::waitForLinks(const std::map<std::string, std::string>& links) {
    // One deadline covers all links, 5 seconds together; once it has passed, the remaining links
    // are looked at without further waiting.
    const QDeadlineTimer deadline(START_TIMEOUT_MS);
    for (const auto& [console, link] : links) {
        std::error_code error;
        while (!std::filesystem::exists(link, error) && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        // exists() follows the link, so one whose target is missing does not count. A console left
        // out here keeps its simulator running until the destructor.
        if (std::filesystem::exists(link, error)) ports_[console] = link;
    }
}

DemoAdapters::~DemoAdapters() {
    // All are asked to stop before any is waited for, so they shut down side by side instead of
    // one after another.
    for (const auto& process : simulators_) process->terminate();
    for (const auto& process : simulators_) {
        if (!process->waitForFinished(STOP_TIMEOUT_MS)) {
            process->kill();
            process->waitForFinished(STOP_TIMEOUT_MS);
        }
    }
}

}  // namespace ostrel::app
