/*
 * Turns the argument list into an Options value, stopping at the first error. parseOptions looks
 * each argument up in the table from valueOptions; a match consumes the next argument as its
 * value, and anything else goes to applyFlag. Handlers and flags write straight into the Options
 * being built and report trouble as a text, where empty means success. Options may come in any
 * order, and when several set the same field, the last one wins.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace ostrel::adapter_sim {

namespace {

// Accepts the text only if the whole of it is one finite number above 0. from_chars does not
// depend on the locale and skips no leading white space, so " 5" is refused.
std::optional<double> positiveNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "5s" parses as 5 but stops before the "s".
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", which would pass as numbers without the finite
    // check.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

using ValueHandler = std::function<std::string(Options&, const std::string&)>;

// Each handler returns an error text, or nothing when the value fits.
std::string setSeconds(std::optional<double>& field, const std::string& value) {
    // A bad value leaves the field empty, which is also how an option that was not given looks;
    // the returned text is what tells the two apart.
    field = positiveNumber(value);
    return field ? "" : "expects a number of seconds above 0";
}

// Being listed here is what makes an option take a value, so options without one belong in
// applyFlag. The map is built on the first call and shared by later ones. Handlers leave the
// option's name out of their error texts because parseOptions puts it in front.
const std::map<std::string, ValueHandler>& valueOptions() {
    static const std::map<std::string, ValueHandler> handlers{
        {"--link",
         [](Options& o, const std::string& v) -> std::string {
             o.link_path = v;
             return v.empty() ? "expects a path" : "";
         }},
        {"--console",
         [](Options& o, const std::string& v) -> std::string {
             const auto console = common::consoleNamed(v);
             if (console) o.plan.console = console->console;
             return console ? "" : "expects nes, snes, n64 or gamecube";
         }},
        {"--play",
         [](Options& o, const std::string& v) -> std::string {
             // The mode is a single field shared with --menu and --menu-cycle, so the last of the
             // three on the command line decides what is sent. Only the path is stored here; the
             // file is read after parsing.
             o.plan.mode = StreamPlan::Mode::play;
             o.play_path = v;
             return "";
         }},
        {"--menu-cycle",
         [](Options& o, const std::string& v) -> std::string {
             const auto seconds = positiveNumber(v);
             o.plan.mode = StreamPlan::Mode::menu_cycle;
             if (seconds) o.plan.menu_cycle_seconds = *seconds;
             return seconds ? "" : "expects a number of seconds above 0";
         }},
        {"--menu-items",
         [](Options& o, const std::string& v) -> std::string {
             const auto count = positiveNumber(v);
             // Being positive and whole already means at least 1, so only the upper limit needs
             // its own test. 0.5 and 2.5 both fail the floor comparison, and the cast below is
             // exact for what remains.
             if (!count || *count != std::floor(*count) || *count > 1000) {
                 return "expects a whole number from 1 to 1000";
             }
             o.plan.menu_items = static_cast<std::size_t>(*count);
             return "";
         }},
        {"--rate",
         [](Options& o, const std::string& v) -> std::string {
             const auto hz = positiveNumber(v);
             // Fractions are allowed: 0.5 means one poll every two seconds.
             if (!hz || *hz > 1000) return "expects polls per second above 0, at most 1000";
             o.plan.poll_hz = *hz;
             return "";
         }},
        {"--unplug-every",
         [](Options& o, const std::string& v) { return setSeconds(o.unplug_every, v); }},
        {"--unplug-for",
         [](Options& o, const std::string& v) -> std::string {
             const auto seconds = positiveNumber(v);
             if (seconds) o.unplug_for = *seconds;
             return seconds ? "" : "expects a number of seconds above 0";
         }},
        {"--duration", [](Options& o, const std::string& v) { return setSeconds(o.duration, v); }},
    };
    return handlers;
}

// Handles the options that stand alone. It is also the last stop for arguments not found in the
// table, so a stray word such as a bare path is reported as an unknown option.
std::string applyFlag(Options& options, const std::string& flag) {
    if (flag == "--help" || flag == "-h") {
        options.help = true;
    } else if (flag == "--menu") {
        options.plan.mode = StreamPlan::Mode::menu;
    } else if (flag == "--loop") {
        options.plan.loop = true;
    } else {
        return "unknown option " + flag;
    }
    return "";
}

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto handler = valueOptions().find(args[i]);
        std::string error;
        if (handler == valueOptions().end()) {
            error = applyFlag(options, args[i]);
        } else if (i + 1 >= args.size()) {
            // The last argument has nothing after it to serve as its value.
            error = args[i] + " expects a value";
        } else {
            // The increment moves past the value so that the loop does not read it as an option.
            // From here on args[i] is the value and args[i - 1] the option, which the next line
            // uses: "--rate 0" gives "--rate expects polls per second above 0, at most 1000".
            error = handler->second(options, args[++i]);
            if (!error.empty()) error = std::string(args[i - 1]).append(" ").append(error);
        }
        if (!error.empty()) return {.error = error};
    }
    // Checked after the loop because --link may come last. --help works without it, though an
    // error in another argument is still reported before the help is shown.
    if (!options.help && options.link_path.empty()) return {.error = "--link is required"};
    return common::success(std::move(options));
}

std::string usageText() {
    // The defaults and limits in this text are typed by hand, so a change to Options, StreamPlan
    // or the timing constants has to be repeated here. The raw literal ends at the first closing
    // parenthesis followed directly by a double quote, so the text must not contain that pair.
    return R"(Usage: ostrel-adapter-sim --link PATH [options]

Simulates a controller adapter on a pseudo-terminal. The terminal appears as a
symbolic link at PATH, which a reader opens like a serial device. Packets are
paced like a 115200 baud line (about 87 microseconds a byte), one per adapter
poll, each a run of 0x00 / "1" bit characters ended by LF. Nothing written by
the reader is ever read.

Options:
  --link PATH            Where the device appears (required). An existing
                         symbolic link is replaced; any other file there is
                         left alone and the simulator refuses to start.
  --console NAME         nes, snes, n64 or gamecube (default gamecube).
                         Demonstration: each button held in turn for 0.25 s,
                         sticks circling every 2 s, triggers rising and
                         falling over the same 2 s.
  --play FILE            Send the packets of FILE instead of the demonstration.
                         One item per line: a packet of "0" and "1" characters
                         ("0" goes out as the byte 0x00), "wait MS" for MS
                         milliseconds of silence, "#" comments, blank lines.
  --loop                 With --play: start the file again after its end;
                         without it the line goes quiet after the last packet.
  --menu                 Send adapter menu screens instead of packets: each
                         screen begins with ESC[2J ESC[H, its lines end in
                         CR LF, and the ">" cursor moves every 0.5 s.
  --menu-items N         Items on each menu screen (default 5).
  --menu-cycle SECONDS   Alternate: demonstration packets for SECONDS, then the
                         menu for SECONDS, and so on.
  --rate HZ              Adapter polls per second (default 60).
  --unplug-every SECONDS Unplug after every SECONDS plugged in: the terminal is
                         closed and the link removed; after --unplug-for a new
                         terminal is linked at the same PATH.
  --unplug-for SECONDS   How long each unplug lasts (default 1).
  --duration SECONDS     Exit after SECONDS (default: run until stopped).
  -h, --help             Show this text.

Signals:
  SIGUSR1  unplug now (stays unplugged until SIGUSR2)
  SIGUSR2  plug back in now
  SIGINT, SIGTERM, SIGHUP  remove the link and exit

The simulator prints one line on standard output whenever the device appears
("plugged PATH -> TERMINAL") or goes away ("unplugged PATH").
)";
}

}  // namespace ostrel::adapter_sim
