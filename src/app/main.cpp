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
#include "practice_commands.h"
#include "preview_command.h"
#include "process_start.h"
#include "profile_lock.h"
#include "recording_commands.h"
#include "render_command.h"
#include "serving.h"
#include "snapshot.h"
#include "stdout_silencer.h"
#include "text_rendering_guard.h"

namespace {

// The skin checker needs neither a window nor a display. By default it checks
// the bundled skins.
int checkSkins(const ostrel::app::CommandLine& command_line, const std::string& skin_root,
               const ostrel::common::Output& output) {
    ostrel::app::TextRenderingGuard text_rendering(output);
    const std::string path = command_line.check_skins_path.empty() ? skin_root + "/skins"
                                                                   : command_line.check_skins_path;
    return ostrel::checker::runSkinCheck(path, skin_root, output);
}

// A profile is held for the whole run. When another copy holds it, this one
// says so (in a box unless --go asked for no launcher) and writes nothing.
std::optional<ostrel::app::ProfileLock> holdProfile(const ostrel::app::Locations& locations,
                                                    bool go, const ostrel::common::Output& output) {
    std::string refusal;
    ostrel::app::ProfileLock lock = ostrel::app::ProfileLock::take(
        std::filesystem::path(locations.config_file).parent_path().string(), locations.profile,
        refusal);
    if (lock.held()) return lock;
    output.print("ERROR: " + refusal);
    if (!go) ostrel::launcher::showProfileRefusal(locations.profile, refusal);
    return std::nullopt;
}

ostrel::launcher::ProfileOptions profileOptions(const ostrel::app::Locations& locations,
                                                const ostrel::app::CommandLine& command_line) {
    return {locations.profiles_folder, locations.profile, locations.config_file,
            QCoreApplication::applicationFilePath().toStdString(), command_line.ports};
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ostrel;
    app::prepareProcess();

    // The command line is read before the toolkit starts, so that help, errors
    // and the skin check work on a machine without a display too.
    const app::CommandLine command_line = app::parseCommandLine(app::commandArguments(argc, argv));
    if (command_line.outcome == app::CommandLine::Outcome::ShowHelp ||
        command_line.outcome == app::CommandLine::Outcome::ShowVersion) {
        std::cout << command_line.message << std::flush;
        return 0;
    }
    if (command_line.outcome == app::CommandLine::Outcome::Error) {
        std::cerr << command_line.message << std::endl;
        return 2;
    }
    const common::Output output = common::standardOutput(command_line.debug);

    const std::string DIR = common::programDir();
    app::Locations locations = app::findLocations(DIR, app::Environment::current());
    if (!command_line.profile.empty()) {
        locations = app::withProfile(std::move(locations), command_line.profile);
    }
    common::setResourceDir(locations.resource_dir);
    common::setFontFile(locations.font_file);
    if (command_line.check_skins) {
        return checkSkins(command_line, locations.skin_roots.front(), output);
    }
    // Studying and rendering a recording need neither a window nor a display either.
    if (!command_line.stats_path.empty()) {
        const config::Config stats_cfg(locations.config_file, config::programDefaults());
        return app::runStats(command_line, stats_cfg.loadAll(), output);
    }
    if (!command_line.timeline_path.empty()) return app::runTimeline(command_line, output);
    if (!command_line.preview_dir.empty()) return app::runPreview(command_line, output);
    if (!command_line.render_path.empty()) {
        const config::Config render_cfg(locations.config_file, config::programDefaults());
        return app::runRender(command_line, render_cfg.loadAll(), locations.skin_roots, output);
    }
    if (!command_line.replay_path.empty()) {
        const config::Config replay_cfg(locations.config_file, config::programDefaults());
        return app::runReplay(command_line, replay_cfg.loadAll(), locations.skin_roots, output);
    }

    app::StdoutSilencer silencer;
    QApplication application(argc, argv);
    silencer.restore();

    const std::string CONFIG_FILE = locations.config_file;
    if (locations.installed || !locations.profile.empty()) app::prepareConfigFolder(CONFIG_FILE);
    std::optional<app::ProfileLock> profile_lock;
    if (!locations.profile.empty()) {
        profile_lock = holdProfile(locations, command_line.go, output);
        if (!profile_lock) return 1;
    }
    config::Config cfg(CONFIG_FILE, config::programDefaults());

    // Declared first: text rendering must outlive the skins' fonts.
    app::TextRenderingGuard text_rendering(output);
    launcher::Handover handover;
    launcher::LauncherWindow launcher_window(cfg, handover, output);

    launcher::LauncherOptions options;
    options.skin_roots = locations.skin_roots;
    options.extra_ports = command_line.ports;
    // Declared before the display phase, so the simulators run until Ostrel exits.
    std::unique_ptr<app::DemoAdapters> demo;
    if (command_line.demo) {
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        demo = std::make_unique<app::DemoAdapters>(locations.simulator,
                                                   runtime_dir ? runtime_dir : "", output);
        for (const auto& [console, port] : demo->ports()) options.extra_ports.push_back(port);
        options.demo_ports = demo->ports();
    }
    options.go = command_line.go;
    options.profiles = profileOptions(locations, command_line);
    options.port_claims_folder = app::portClaimsFolder();
    options.doc_dir = locations.doc_dir;
    // The token of a named address is made now, so that the launcher can show it.
    std::optional<app::ServePlan> serve_plan = app::planServing(command_line.serve, 0);
    if (serve_plan) {
        for (const std::string& url : app::pageUrls(*serve_plan)) {
            if (!options.browser_source_url.empty()) options.browser_source_url += '\n';
            options.browser_source_url += url;
        }
    }
    launcher_window.build(options);
    launcher_window.show();
    application.exec();

    const config::Settings snapshot = cfg.loadAll();
    if (!handover.current_skin || !handover.current_background) return 0;

    link::LinkState link;
    link.ser = std::move(handover.ser);
    link.device_name = handover.device_name;
    if (!serve_plan) {
        serve_plan = app::planServing("", config::clampedSetting(snapshot, "browser_source_port"));
    }
    // The hooks share both sessions: they live as long as the frame loop
    // may call them, whatever order they are declared in.
    const auto serving =
        std::make_shared<app::ServingSession>(serve_plan, *handover.current_skin, output);
    const auto recording =
        std::make_shared<record::RecordingSession>(locations.recordings_dir, output);
    display::FrameLoopHooks hooks =
        app::recordingHooks(recording, command_line.record_path, output);
    // Both the recording started by --record and the browser source watch
    // the presented frames.
    hooks.frame_observer = [recording_start = std::move(hooks.frame_observer),
                            serve =
                                app::frameObserverOf(serving)](const display::FrameView& frame) {
        if (recording_start) recording_start(frame);
        if (serve) serve(frame);
    };
    hooks.skin_reloaded = app::skinObserverOf(serving);
    const int status = display::runDisplayPhase(
        link, app::displaySettingsFrom(snapshot, handover.show_counters), *handover.current_skin,
        *handover.current_background, std::move(hooks));
    recording->stop();
    return status;
}
