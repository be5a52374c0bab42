// Ostrel's entry: wires the start-up steps, the launcher phase and the
// display phase together. Each phase's work lives in its own module.
#include <SDL_ttf.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/recordings/practice_commands.h"
#include "app/recordings/preview_command.h"
#include "app/recordings/recording_commands.h"
#include "app/recordings/render_command.h"
#include "checker/skin_checker.h"
#include "command_line.h"
#include "common/console.h"
#include "common/paths.h"
#include "config/config.h"
#include "config/setting_table.h"
#include "demo_adapters.h"
#include "display/frame_loop.h"
#include "launcher/handover.h"
#include "launcher/launcher_window.h"
#include "locations.h"
#include "process_start.h"
#include "profile_lock.h"
#include "serving.h"
#include "snapshot.h"
#include "stdout_silencer.h"
#include "text_rendering_guard.h"

namespace {

using namespace ostrel;

// What every run mode is given: the options, where the files are, the
// settings store and where messages go.
struct RunContext {
    const app::CommandLine& command_line;
    const app::Locations& locations;
    const common::ResourceFiles& resources;
    config::Config& config;
    const common::Output& output;
};

// The skin checker needs neither a window nor a display. By default it checks
// the bundled skins.
int runCheckSkins(const RunContext& run) {
    app::TextRenderingGuard text_rendering(run.output);
    const std::string& skin_root = run.locations.skin_roots.front();
    const std::string path = run.command_line.check_skins_path.empty()
                                 ? skin_root + "/skins"
                                 : run.command_line.check_skins_path;
    return checker::runSkinCheck(path, skin_root, run.output);
}

// A profile is held for the whole run. When another copy holds it, this one
// says so (in a box unless --go asked for no launcher) and writes nothing.
std::optional<app::ProfileLock> holdProfile(const app::Locations& locations, bool go,
                                            const common::Output& output) {
    common::Result<app::ProfileLock> lock = app::ProfileLock::take(
        std::filesystem::path(locations.config_file).parent_path().string(), locations.profile);
    if (lock.ok()) return std::move(lock.value);
    output.print("ERROR: " + lock.error);
    if (!go) launcher::showProfileRefusal(locations.profile, lock.error);
    return std::nullopt;
}

launcher::ProfileOptions profileOptions(const app::Locations& locations,
                                        const app::CommandLine& command_line) {
    return {locations.profiles_folder, locations.profile, locations.config_file,
            QCoreApplication::applicationFilePath().toStdString(), command_line.ports};
}

// The launcher's options; `demo` gets the simulated adapters when --demo
// asks for them, so that they run until Ostrel exits.
launcher::LauncherOptions launcherOptions(const RunContext& run,
                                          const std::optional<app::ServePlan>& serve_plan,
                                          std::unique_ptr<app::DemoAdapters>& demo) {
    launcher::LauncherOptions options;
    options.skin_roots = run.locations.skin_roots;
    options.extra_ports = run.command_line.ports;
    if (run.command_line.demo) {
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        demo = std::make_unique<app::DemoAdapters>(run.locations.simulator,
                                                   runtime_dir ? runtime_dir : "", run.output);
        for (const auto& [console, port] : demo->ports()) options.extra_ports.push_back(port);
        options.demo_ports = demo->ports();
    }
    options.go = run.command_line.go;
    options.profiles = profileOptions(run.locations, run.command_line);
    options.port_claims_folder = app::portClaimsFolder();
    options.doc_dir = run.locations.doc_dir;
    options.resources = run.resources;
    if (serve_plan) {
        for (const std::string& url : app::pageUrls(*serve_plan)) {
            if (!options.browser_source_url.empty()) options.browser_source_url += '\n';
            options.browser_source_url += url;
        }
    }
    return options;
}

// The display phase, with what the launcher handed over: it records when
// --record asks for it and serves the picture when a browser source is on.
int runDisplay(const RunContext& run, launcher::Handover& handover,
               std::optional<app::ServePlan> serve_plan) {
    const config::Settings snapshot = run.config.loadAll();
    link::LinkState link;
    link.ser = std::move(handover.ser);
    link.device_name = handover.device_name;
    if (!serve_plan) {
        serve_plan = app::planServing("", config::clampedSetting(snapshot, "browser_source_port"));
    }
    // The hooks share both sessions: they live as long as the frame loop
    // may call them, whatever order they are declared in.
    const auto serving =
        std::make_shared<app::ServingSession>(serve_plan, *handover.current_skin, run.output);
    const auto recording =
        std::make_shared<record::RecordingSession>(run.locations.recordings_dir, run.output);
    display::FrameLoopHooks hooks =
        app::recordingHooks(recording, run.command_line.record_path, run.output);
    // Both the recording started by --record and the browser source watch
    // the presented frames.
    hooks.frame_observer = [recording_start = std::move(hooks.frame_observer),
                            serve =
                                app::frameObserverOf(serving)](const display::FrameView& frame) {
        if (recording_start) recording_start(frame);
        if (serve) serve(frame);
    };
    hooks.skin_reloaded = app::skinObserverOf(serving);
    hooks.resources = run.resources;
    const int status = display::runDisplayPhase(
        link, app::displaySettingsFrom(snapshot, handover.show_counters), *handover.current_skin,
        *handover.current_background, std::move(hooks));
    recording->stop();
    return status;
}

// The live session: the launcher, then the display window once Go was
// pressed.
int runLauncher(const RunContext& run, int argc, char** argv) {
    app::StdoutSilencer silencer;
    QApplication application(argc, argv);
    silencer.restore();

    const app::Locations& locations = run.locations;
    if (locations.installed || !locations.profile.empty()) {
        app::prepareConfigFolder(locations.config_file);
    }
    std::optional<app::ProfileLock> profile_lock;
    if (!locations.profile.empty()) {
        profile_lock = holdProfile(locations, run.command_line.go, run.output);
        if (!profile_lock) return 1;
    }
    // Declared first: text rendering must outlive the skins' fonts.
    app::TextRenderingGuard text_rendering(run.output);
    launcher::Handover handover;
    launcher::LauncherWindow launcher_window(run.config, handover, run.output);
    // Declared before the display phase, so the simulators run until Ostrel exits.
    std::unique_ptr<app::DemoAdapters> demo;
    // The token of a named address is made now, so that the launcher can show it.
    std::optional<app::ServePlan> serve_plan = app::planServing(run.command_line.serve, 0);
    launcher_window.build(launcherOptions(run, serve_plan, demo));
    launcher_window.show();
    application.exec();

    if (!handover.current_skin || !handover.current_background) return 0;
    return runDisplay(run, handover, std::move(serve_plan));
}

// Studying and rendering a recording need neither a window nor a display.
int runWithoutWindow(const RunContext& run) {
    const app::CommandLine& command_line = run.command_line;
    switch (command_line.mode) {
        case app::RunMode::CheckSkins:
            return runCheckSkins(run);
        case app::RunMode::Stats:
            return app::runStats(command_line, run.config.loadAll(), run.output);
        case app::RunMode::Timeline:
            return app::runTimeline(command_line, run.resources.font_file, run.output);
        case app::RunMode::Preview:
            return app::runPreview(command_line, run.resources.font_file, run.output);
        case app::RunMode::Render:
            return app::runRender(command_line, run.config.loadAll(), run.locations.skin_roots,
                                  run.output);
        case app::RunMode::Replay:
            return app::runReplay(command_line, run.config.loadAll(), run.locations.skin_roots,
                                  run.resources, run.output);
        case app::RunMode::Launcher:
            break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::prepareProcess();

    // The command line is read before the toolkit starts, so that help, errors
    // and the skin check work on a machine without a display too.
    const app::CommandLine command_line = app::parseCommandLine(app::commandArguments(argc, argv));
    switch (command_line.outcome) {
        case app::CommandLine::Outcome::ShowHelp:
        case app::CommandLine::Outcome::ShowVersion:
            std::cout << command_line.message << std::flush;
            return 0;
        case app::CommandLine::Outcome::Error:
            std::cerr << command_line.message << std::endl;
            return 2;
        case app::CommandLine::Outcome::Run:
            break;
    }
    const common::Output output = common::standardOutput(command_line.debug);

    app::Locations locations =
        app::findLocations(common::programDir(), app::Environment::current());
    if (!command_line.profile.empty()) {
        locations = app::withProfile(std::move(locations), command_line.profile);
    }
    const common::ResourceFiles resources{locations.resource_dir, locations.font_file};
    // The store reads its file afresh on every load, so one serves every mode.
    config::Config config(locations.config_file, config::programDefaults());
    const RunContext run{command_line, locations, resources, config, output};
    if (command_line.mode == app::RunMode::Launcher) return runLauncher(run, argc, argv);
    return runWithoutWindow(run);
}
