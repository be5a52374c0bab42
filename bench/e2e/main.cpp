// End-to-end latency of the whole program, measured from outside: this
// harness plays the adapter on a pseudo-terminal, starts the real program on
// it with a scratch skin, and watches the display window's pixels on an X
// server. See docs/performance.md for what it prints and why.
#include <SDL_ttf.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "connection_flood.h"
#include "counter_reader.h"
#include "page_client.h"
#include "program_run.h"
#include "report.h"
#include "support/temp_dir.h"

namespace {

using namespace ostrel::e2e;
using namespace std::chrono_literals;

// Long enough that the CPU clock's 10 ms ticks resolve 0.05 % of a core.
constexpr auto IDLE_TIME = 20s;

const char* const USAGE =
    "Usage: e2e_latency [--program-dir DIR] [--seconds N] [--taps N] [--only PARTS] [--seed N]\n"
    "                   [--with EXTRAS] [--profile NAME] [--skin SKIN]\n"
    "  --program-dir DIR  the built program's directory (default: this build's)\n"
    "  --seconds N        measured seconds per stream (default 30; idle runs 20)\n"
    "  --taps N           taps per console (default 1000)\n"
    "  --only PARTS       comma-separated: idle,steady,console,busy,delayed,large,taps\n"
    "  --seed N           the random seed (default: from the clock)\n"
    "  --with EXTRAS      comma-separated: record (every run records with --record),\n"
    "                     page (every run serves --serve with a page connected and reading),\n"
    "                     flood (page, and 250 peers holding the server's connection slots\n"
    "                     while a fresh page load and WebSocket are timed every 2 s)\n"
    "  --profile NAME     every run starts the program with --profile NAME\n"
    "  --skin SKIN        probe (default): skins written for the probe;\n"
    "                     practice: the bundled GameCube skin on its Practice background for\n"
    "                     idle, steady, console, busy, delayed and the GameCube's taps\n"
    "Starts its own Xvfb unless DISPLAY is set.\n";

// A run without --only measures all seven parts. An --only list replaces the default set rather
// than adding to it. The default seed is taken from the clock when the object is built, so two
// runs differ unless --seed is given.
struct Options {
    std::string program_dir = OSTREL_RUNTIME_DIR;
    int seconds = 30;
    int taps = 1000;
    std::set<std::string> parts{"idle", "steady", "console", "busy", "delayed", "large", "taps"};
    unsigned seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    std::set<std::string> extras;
    std::string profile;
    bool practice = false;  // the bundled GameCube skin's Practice background
};

// Empty text gives an empty set and duplicates collapse. An empty item between two commas is kept
// as an empty string ("a,,b" gives three entries), while a single trailing comma adds nothing.
std::set<std::string> splitParts(const std::string& text) {
    std::set<std::string> parts;
    std::stringstream list(text);
    for (std::string part; std::getline(list, part, ',');) parts.insert(part);
    return parts;
}

// Every option takes a value, so arguments are consumed in pairs. A name with nothing after it, an
// unknown name or a refused value returns nothing, and main then prints the usage text.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (name == "--program-dir") {
            options.program_dir = value;
        } else if (name == "--seconds") {
            // atoi gives 0 for text that does not start with a number, which the range check after
            // the loop refuses.
            options.seconds = std::atoi(value.c_str());
        } else if (name == "--taps") {
            options.taps = std::atoi(value.c_str());
        } else if (name == "--only") {
            options.parts = splitParts(value);
        } else if (name == "--seed") {
            options.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (name == "--profile") {
            options.profile = value;
        } else if (name == "--skin") {
            if (value != "probe" && value != "practice") return std::nullopt;
            options.practice = value == "practice";
        } else if (name == "--with") {
            options.extras = splitParts(value);
            // One unknown extra refuses the whole command line, so a misspelt name cannot pass as
            // a plain run.
            for (const std::string& extra : options.extras) {
                if (extra != "record" && extra != "page" && extra != "flood") return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (options.seconds <= 0 || options.taps <= 0) return std::nullopt;
    return options;
}

// Children to end when the harness itself is interrupted, since their
// destructors would not run: a program left behind keeps reopening its old
// port and reads from whichever later pseudo-terminal gets that number.
constexpr int MAX_GUARDED = 4;
// A slot holding 0 is free. The element type is one that a signal handler may read while the main
// code is writing it, so keep it when changing this table.
volatile sig_atomic_t guarded_pids[MAX_GUARDED] = {};

// Runs inside a signal handler, so it may call only async-signal-safe functions such as kill and
// _exit; printing or freeing memory here could deadlock. The status follows the shell's
// convention: SIGINT (2) ends with 130, SIGTERM (15) with 143.
void endGuardedChildren(int signal_number) {
    for (int i = 0; i < MAX_GUARDED; ++i) {
        // The test matters, since kill with pid 0 would signal the harness's whole process group.
        if (guarded_pids[i] > 0) kill(guarded_pids[i], SIGTERM);
    }
    _exit(128 + signal_number);
}

void installChildGuard() {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        std::signal(signal_number, endGuardedChildren);
    }
}

// Lists a child's pid in guarded_pids for as long as the object lives. It neither owns nor ends
// the process; that is left to the ChildProcess or ProgramRun beside it. Copying is barred because
// two objects would clear the same slot.
class GuardedChild final {
public:
    explicit GuardedChild(pid_t pid) {
        // Stops at the first free slot. With all four taken, slot_ ends at MAX_GUARDED and the
        // child goes unlisted, which the checks on slot_ allow for.
        for (slot_ = 0; slot_ < MAX_GUARDED && guarded_pids[slot_] != 0; ++slot_) {
        }
        if (slot_ < MAX_GUARDED) guarded_pids[slot_] = pid;
    }
    ~GuardedChild() {
        if (slot_ < MAX_GUARDED) guarded_pids[slot_] = 0;
    }
    GuardedChild(const GuardedChild&) = delete;
    GuardedChild& operator=(const GuardedChild&) = delete;

private:
    int slot_ = 0;
};

// A private X server, when none was given: large enough for a 1920x1080
// window, and it picks a free display number itself. It must not reset when
// one program run ends and its last client leaves, or the next run's
// launcher may knock while it is resetting and give up.
class VirtualServer final {
public:
    // Xvfb writes the display number it chose to descriptor 1, which is directed into a file that
    // the loop below polls. On success DISPLAY is set for the harness; otherwise the constructor
    // throws after about 10 s (200 tries, 50 ms apart).
    VirtualServer() {
        const std::string number_file = dir_.file("display");
        process_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "2560x1600x24",
                                     "-noreset", "-nolisten", "tcp"},
            environmentWithout({}), number_file, dir_.file("server.txt"));
        // Listed before the wait begins, so that an interrupt during the wait still ends the X
        // server.
        guard_ = std::make_unique<GuardedChild>(process_->pid());
        for (int tries = 0; tries < 200; ++tries) {
            const std::string number = ostrel::testing::readFile(number_file);
            // The closing newline shows that the number is complete. Without this test a
            // half-written "1" of "12" could be taken as the display; the full "12\n" becomes
            // ":12".
            if (!number.empty() && number.back() == '\n') {
                // (Appending rather than ":" + text, which GCC 12 warns about wrongly.)
                std::string display = ":";
                display.append(number, 0, number.size() - 1);
                setenv("DISPLAY", display.c_str(), 1);
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        throw std::runtime_error("Xvfb did not start");
    }
    pid_t pid() const { return process_->pid(); }

private:
    // Members are destroyed in reverse order, and that order matters: the pid leaves the guard
    // table before the process object goes, so that a reused pid is not signalled, and the
    // directory with the server's files goes last.
    ostrel::testing::TempDir dir_;
    std::unique_ptr<ChildProcess> process_;
    std::unique_ptr<GuardedChild> guard_;
};

// The run's settings with the extras every run of the harness has.
RunSettings withExtras(RunSettings settings, const Options& options) {
    // Only a GameCube run can use the Practice skin; with another console the setting is turned
    // off and a scratch skin is used.
    if (options.practice) settings.practice = settings.console == Console::gamecube;
    settings.record = options.extras.count("record") > 0;
    settings.profile = options.profile;
    // Flood implies page: either one sets a port, and Session opens a page client whenever the
    // port is positive.
    if (options.extras.count("page") || options.extras.count("flood")) {
        settings.serve_port = freeLoopbackPort();
    }
    return settings;
}

// One program run with its own adapter line and window probe.
class Session final {
public:
    // The initialisers run in the order the members are declared, and each needs the one before:
    // the extras complete the settings, the line supplies the device path, the program starts on
    // it, its pid is guarded, and the probe waits for its window. The context refers to the line
    // and the probe, so neither may be declared after it.
    Session(const Options& options, const RunSettings& settings, pid_t server_pid,
            std::mt19937& random)
        : settings_(withExtras(settings, options)),
          program_(options.program_dir, settings_, line_.devicePath()),
          guard_(program_.pid()),
          probe_(program_.waitForDisplayWindow()),
          context_{line_,      probe_, program_.layout(), settings.console, program_.pid(),
                   server_pid, random} {
        if (settings_.serve_port > 0) page_ = std::make_unique<PageClient>(settings_.serve_port);
        if (options.extras.count("flood")) {
            // The streaming software's page is open before the flood starts.
            std::this_thread::sleep_for(500ms);
            flood_ = std::make_unique<ConnectionFlood>(settings_.serve_port);
        }
        // Start-up work (fonts, the first frames) is not what is measured.
        std::this_thread::sleep_for(1500ms);
        // The frames gathered during start-up are taken and dropped, so that they do not count in
        // the first measurement.
        probe_.takeFrames();
    }
    // The members are still alive while this body runs, so the page may still be receiving; the
    // figures are those of this moment.
    ~Session() {
        if (page_) std::printf("               the page received %lld bytes\n", page_->received());
        if (flood_) std::printf("               %s\n", floodSummary(flood_->figures()).c_str());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    StreamContext& context() { return context_; }

private:
    RunSettings settings_;
    AdapterLine line_;
    ProgramRun program_;
    GuardedChild guard_;
    WindowProbe probe_;
    StreamContext context_;
    std::unique_ptr<PageClient> page_;
    std::unique_ptr<ConnectionFlood> flood_;
};

// Fields not set here keep their StreamPlan defaults; runDelayed, for one, changes the sample
// timeout afterwards.
StreamPlan plan(const std::string& name, Pacing pacing, bool wobble, const Options& options) {
    StreamPlan stream;
    stream.name = name;
    stream.pacing = pacing;
    stream.wobble = wobble;
    stream.duration = std::chrono::seconds(options.seconds);
    return stream;
}

// Prints a result and passes it on, so that a run can be shown when it ends and stored in Figures
// in one expression.
StreamResult printed(StreamResult result) {
    printStream(result);
    return result;
}

// Up to four parts share one session, so the program starts once and they run in a fixed order
// whatever the order given to --only. The early return avoids starting a program for nothing.
void runSmallSkin(const Options& options, pid_t server, std::mt19937& random, Figures& figures) {
    const auto& parts = options.parts;
    if (!parts.count("idle") && !parts.count("steady") && !parts.count("console") &&
        !parts.count("busy")) {
        return;
    }
    Session session(options, RunSettings{}, server, random);
    StreamContext& context = session.context();
    if (parts.count("idle")) figures.idle_small = printed(runIdle(context, IDLE_TIME));
    if (parts.count("steady")) {
        figures.steady =
            printed(runStream(context, plan("steady", Pacing::LineRate, false, options)));
    }
    if (parts.count("console")) {
        figures.console =
            printed(runStream(context, plan("console", Pacing::ConsoleFrame, false, options)));
    }
    if (parts.count("busy")) {
        figures.busy = printed(runStream(context, plan("busy", Pacing::LineRate, true, options)));
    }
}

void runDelayed(const Options& options, pid_t server, std::mt19937& random, Figures& figures) {
    if (!options.parts.count("delayed")) return;
    RunSettings settings;
    // The delay goes into the config file written before the program starts, so this part needs a
    // session of its own.
    settings.display_delay_ms = 100;
    Session session(options, settings, server, random);
    StreamPlan delayed = plan("delayed", Pacing::LineRate, false, options);
    // Nothing can show before the 100 ms delay has passed, so a sample is given a full second to
    // appear.
    delayed.sample_timeout = 1000ms;
    figures.delayed = printed(runStream(session.context(), delayed));
}

void runLargeSkin(const Options& options, pid_t server, std::mt19937& random, Figures& figures) {
    if (!options.parts.count("large")) return;
    if (options.practice) {
        std::printf("large          not run: the Practice skin has a size of its own\n");
        return;
    }
    RunSettings settings;
    settings.width = 1920;
    settings.height = 1080;
    Session session(options, settings, server, random);
    StreamResult idle = runIdle(session.context(), IDLE_TIME);
    // runIdle takes no name, so the result is renamed to tell it from the idle run on the small
    // skin.
    idle.name = "idle 1920";
    figures.idle_large = printed(idle);
    figures.steady_large = printed(
        runStream(session.context(), plan("steady 1920", Pacing::LineRate, false, options)));
}

void runTapChecks(const Options& options, pid_t server, std::mt19937& random, Figures& figures) {
    if (!options.parts.count("taps")) return;
    // Built only after main has called TTF_Init, and shared by the sessions of all consoles below.
    CounterReader counter;
    std::vector<Console> consoles{Console::nes, Console::snes, Console::n64, Console::gamecube};
    if (options.practice) consoles = {Console::gamecube};
    // The console is fixed when the program starts, so each one gets a new session, and the
    // previous one is torn down first.
    for (Console console : consoles) {
        RunSettings settings;
        settings.console = console;
        Session session(options, settings, server, random);
        figures.taps.push_back(runTaps(session.context(), counter, options.taps));
        printTaps(figures.taps.back());
    }
}

}  // namespace

// The exit status is 0 when every target is met, 1 when some are not, and 2 for bad options or a
// run that threw.
int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << USAGE;
        return 2;
    }
    // Wake-ups on time to the tens of microseconds, not the default 50.
    prctl(PR_SET_TIMERSLACK, 1UL);
    // Must come before the first child is started, or an interrupt in between would leave that
    // child running.
    installChildGuard();
    try {
        std::unique_ptr<VirtualServer> server;
        // Declared outside the runs so that one X server serves them all. With DISPLAY already set
        // none is started, and the pid passed on is 0.
        if (!std::getenv("DISPLAY")) server = std::make_unique<VirtualServer>();
        const pid_t server_pid = server ? server->pid() : 0;
        if (TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
        // One generator passes through all the runs, so repeating a run takes the same parts as
        // well as the same seed, which is printed below.
        std::mt19937 random(options->seed);
        std::string extras;
        // The pieces bring their own commas: with page and record the line reads "program DIR,
        // with page, with record, seed 7, load ...".
        for (const std::string& extra : options->extras) extras += " with " + extra + ",";
        if (options->practice) extras += " on the Practice skin,";
        std::printf("program %s,%s seed %u, load %s\n", options->program_dir.c_str(),
                    extras.c_str(), options->seed, loadAverage().c_str());

        Figures figures;
        if (options->practice) figures.small_skin = "Practice";
        runSmallSkin(*options, server_pid, random, figures);
        runDelayed(*options, server_pid, random, figures);
        runLargeSkin(*options, server_pid, random, figures);
        runTapChecks(*options, server_pid, random, figures);
        const int not_met = printTargets(figures);
        TTF_Quit();
        return not_met == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "e2e_latency: " << error.what() << "\n";
        return 2;
    }
}
