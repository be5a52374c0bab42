#include "command_line.h"

#include <QCommandLineParser>
#include <type_traits>

#include "common/version.h"
#include "config/profiles.h"
#include "record/output_kind.h"
#include "serve/serve_address.h"

namespace ostrel::app {

namespace {

// The executable's name, which the usage line and errors give whatever the
// file is called, so that they read as the command to type.
const QString PROGRAM_NAME = QStringLiteral("ostrel");

struct Options {
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{"version", "Show the program's name and version and exit."};
    QCommandLineOption debug{{"d", "debug"}, "Print debug messages"};
    QCommandLineOption port{"port",
                            "Offer the serial device PATH in the launcher, for devices that "
                            "the port scan does not list (may be given more than once).",
                            "PATH"};
    QCommandLineOption go{"go", "Press Go once the last selection has been restored."};
    QCommandLineOption demo{"demo",
                            "Try Ostrel without an adapter: start a simulated adapter for each "
                            "console and offer them in the launcher; they stop when Ostrel exits."};
    QCommandLineOption check_skins{"check-skins",
                                   "Check every skin.xml below PATH (default: the program's "
                                   "skins directory), print what a skin author should fix, "
                                   "and exit."};
    QCommandLineOption record{"record",
                              "Record every controller packet to FILE from the moment "
                              "the display window opens.",
                              "FILE"};
    QCommandLineOption replay{"replay", "Play the recording FILE in the display window.", "FILE"};
    QCommandLineOption loop{"loop", "With --replay: start again at the end."};
    QCommandLineOption render{"render",
                              "Render the recording FILE to --output without a window, and "
                              "exit.",
                              "FILE"};
    QCommandLineOption stats{"stats",
                             "Print the statistics of the recording FILE (presses, holds, gaps, "
                             "mash rate, sticks, triggers, packets) and exit.",
                             "FILE"};
    QCommandLineOption timeline{"timeline",
                                "Draw the recording FILE as a timeline of presses on the frame "
                                "grid to --output, and exit.",
                                "FILE"};
    QCommandLineOption output{
        "output",
        QString::fromStdString("With --render: " + record::outputFilesHelp() +
                               ", or a folder ending in / for numbered PNG frames. With "
                               "--timeline: a .svg or .png file. With --preview: the sheet's "
                               ".png file."),
        "OUT"};
    QCommandLineOption skin{"skin",
                            "With --replay or --render: the skin folder to draw with (default: "
                            "the saved skin).",
                            "DIR"};
    QCommandLineOption background{"background",
                                  "With --replay or --render: the skin's background to draw on "
                                  "(default: the saved one). With --preview: draw only on this "
                                  "background (default: every one).",
                                  "NAME"};
    QCommandLineOption scale{"scale",
                             "With --render: scale the picture by F (default 1). With "
                             "--preview: scale each cell by F (default 0.5).",
                             "F"};
    QCommandLineOption preview{"preview",
                               "Draw a preview sheet of the skin in DIR, every control in each "
                               "of its states, to --output without a window, and exit.",
                               "DIR"};
    QCommandLineOption fps{"fps",
                           "With --render, --timeline or --stats: frames per second, 1 to 240 "
                           "(default 60).",
                           "N"};
    QCommandLineOption transparent{"transparent",
                                   "With --render: start each frame from full transparency "
                                   "instead of the background colour."};
    QCommandLineOption json{"json", "With --stats: print JSON instead of tables."};
    QCommandLineOption from{"from",
                            "With --stats or --timeline: start the span S seconds into the "
                            "recording.",
                            "S"};
    QCommandLineOption to{"to",
                          "With --stats or --timeline: end the span S seconds into the "
                          "recording.",
                          "S"};
    QCommandLineOption width{"width",
                             "With --timeline: the picture's width, 200 to 16384 pixels "
                             "(default: 2 pixels a frame, within that limit).",
                             "PX"};
    QCommandLineOption frame_offset{"frame-offset",
                                    "With --stats or --timeline: start frame 0 MS milliseconds "
                                    "(-1000 to 1000) after the first press and count whole "
                                    "frames.",
                                    "MS"};
    QCommandLineOption serve{"serve",
                             "Serve the live picture as a web page at http://127.0.0.1:PORT/ "
                             "while the display runs; ADDR:PORT listens on ADDR instead, and "
                             "asks for the printed token.",
                             "[ADDR:]PORT"};
    QCommandLineOption profile{"profile",
                               "Use the settings of profile NAME (1 to 32 letters, digits, - "
                               "or _), kept apart from every other profile, so that several "
                               "copies run side by side; made from the defaults when new.",
                               "NAME"};
};

const QString USAGE = QStringLiteral("Usage: ostrel [options] [PATH]");
const QString SUMMARY = QStringLiteral("Shows a game controller's live state from its adapter.");
const QString PATH_ARGUMENT = QStringLiteral("The skins tree to check, with --check-skins.");

// Every option in the order help and the manual page list them; the parser
// knows these and no others.
QList<const QCommandLineOption*> optionTable(const Options& options) {
    return {&options.help,   &options.version,     &options.debug,       &options.port,
            &options.go,     &options.profile,     &options.demo,        &options.check_skins,
            &options.serve,  &options.record,      &options.replay,      &options.loop,
            &options.render, &options.preview,     &options.stats,       &options.timeline,
            &options.output, &options.skin,        &options.background,  &options.scale,
            &options.fps,    &options.transparent, &options.json,        &options.from,
            &options.to,     &options.width,       &options.frame_offset};
}

QStringList dashedNames(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names()) names << (name.size() == 1 ? "-" : "--") + name;
    return names;
}

// Written here rather than by QCommandLineParser::helpText(), which needs an
// application object and names the executable file instead of the program.
QString helpText(const Options& options) {
    QString text = USAGE + "\n" + SUMMARY + "\n\nOptions:\n";
    for (const QCommandLineOption* option : optionTable(options)) {
        QString left = "  " + dashedNames(*option).join(", ");
        if (!option->valueName().isEmpty()) left += " <" + option->valueName() + ">";
        text += left.leftJustified(26) + " " + option->description() + "\n";
    }
    text += "\nArguments:\n" + QString("  [PATH]").leftJustified(26) + " " + PATH_ARGUMENT + "\n";
    return text;
}

// Text for a roff line: backslashes and minus signs escaped, and a line that
// would start with a control character kept as text.
QString roff(QString text) {
    text.replace('\\', "\\e").replace('-', "\\-");
    if (text.startsWith('.') || text.startsWith('\'')) text.prepend("\\&");
    return text;
}

QString versionNumber() {
    QString version = QString::fromLatin1(VERSION);
    if (version.startsWith('V')) version.remove(0, 1);
    return version;
}

// The argument as the user typed it, for an option name Qt reports without
// dashes. Qt reads "-debug" as the short options -d -e -b -u -g and names
// only the letter it does not know; the user typed "-debug".
QString offendingArgument(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument;
        while (bare.startsWith('-')) bare.remove(0, 1);
        bare = bare.section('=', 0, 0);
        if (bare == name) return argument;
    }
    if (name.size() == 1) {
        for (const QString& argument : arguments.mid(1)) {
            const bool short_options = argument.startsWith('-') && !argument.startsWith("--");
            if (short_options && argument.mid(1).contains(name)) return argument;
        }
    }
    return (name.size() == 1 ? "-" : "--") + name;
}

CommandLine error(const QString& what) {
    CommandLine result;
    result.outcome = CommandLine::Outcome::Error;
    result.message = (USAGE + "\n" + PROGRAM_NAME + ": error: " + what).toStdString();
    return result;
}

QString lastValue(const QCommandLineParser& parser, const QCommandLineOption& option) {
    const QStringList values = parser.values(option);
    return values.isEmpty() ? QString() : values.last();
}

enum Mode : unsigned { RECORD = 1, REPLAY = 2, RENDER = 4, STATS = 8, TIMELINE = 16, PREVIEW = 32 };

// Which modes an option serves, and how the error names them.
struct OptionUse {
    const QCommandLineOption* option;
    unsigned modes;
    const char* needs;
};

QString checkOptionModes(const QCommandLineParser& parser, const Options& options, unsigned mode) {
    const OptionUse uses[] = {
        {&options.output, RENDER | TIMELINE, "--render or --timeline"},
        {&options.scale, RENDER, "--render"},
        {&options.fps, RENDER | TIMELINE | STATS, "--render, --timeline or --stats"},
        {&options.transparent, RENDER, "--render"},
        {&options.loop, REPLAY, "--replay"},
        {&options.skin, REPLAY | RENDER, "--replay or --render"},
        {&options.background, REPLAY | RENDER, "--replay or --render"},
        {&options.json, STATS, "--stats"},
        {&options.width, TIMELINE, "--timeline"},
        {&options.from, STATS | TIMELINE, "--stats or --timeline"},
        {&options.to, STATS | TIMELINE, "--stats or --timeline"},
        {&options.frame_offset, STATS | TIMELINE, "--stats or --timeline"},
    };
    for (const OptionUse& use : uses) {
        if (parser.isSet(*use.option) && !(mode & use.modes))
            return "--" + use.option->names().first() + " needs " + use.needs;
    }
    return {};
}

// The value of a numeric option in [low, high] (whole when `whole`); the
// error text, or the empty text when it fits or is absent.
template <typename Number>
QString readNumber(const QCommandLineParser& parser, const QCommandLineOption& option, double low,
                   double high, const QString& expectation, std::optional<Number>& value) {
    if (!parser.isSet(option)) return {};
    const QString text = lastValue(parser, option);
    bool ok = true;
    const double number = std::is_integral_v<Number> ? text.toInt(&ok) : text.toDouble(&ok);
    if (!ok || !(number >= low) || !(number <= high))
        return "--" + option.names().first() + " expects " + expectation + ": " + text;
    value = static_cast<Number>(number);
    return {};
}

QString readNumbers(const QCommandLineParser& parser, const Options& options, CommandLine& result) {
    std::optional<double> scale;
    std::optional<int> fps;
    const double MAX_SECONDS = 1e9;
    for (const QString& problem :
         {readNumber(parser, options.scale, 0, 10, "a number above 0, at most 10", scale),
          readNumber(parser, options.fps, 1, 240, "a whole number from 1 to 240", fps),
          readNumber(parser, options.from, 0, MAX_SECONDS, "seconds, 0 or more", result.from_s),
          readNumber(parser, options.to, 0, MAX_SECONDS, "seconds, 0 or more", result.to_s),
          readNumber(parser, options.width, 200, 16384, "a whole number from 200 to 16384",
                     result.width),
          readNumber(parser, options.frame_offset, -1000, 1000, "milliseconds from -1000 to 1000",
                     result.frame_offset_ms)}) {
        if (!problem.isEmpty()) return problem;
    }
    if (scale && *scale == 0) {
        return "--scale expects a number above 0, at most 10: " + lastValue(parser, options.scale);
    }
    result.scale = scale.value_or(result.scale);
    result.fps = fps.value_or(result.fps);
    if (result.from_s && result.to_s && *result.from_s >= *result.to_s) {
        return "--from must be before --to: " + lastValue(parser, options.from) + " is not below " +
               lastValue(parser, options.to);
    }
    return {};
}

// A preview sheet takes a skin folder, its output and, optionally, one
// background and a scale; it has no recording, so the rest do not apply.
QString readPreviewOptions(const QCommandLineParser& parser, const Options& options,
                           CommandLine& result) {
    if (result.output_path.empty()) return "--preview needs --output SHEET.png";
    for (const QCommandLineOption* option :
         {&options.skin, &options.fps, &options.transparent, &options.loop, &options.json,
          &options.width, &options.from, &options.to, &options.frame_offset}) {
        if (parser.isSet(*option))
            return "--" + option->names().first() + " cannot be used with --preview";
    }
    result.scale = PREVIEW_SCALE;
    return readNumbers(parser, options, result);
}

// The options that record, replay, render and study recordings, and the
// rules that tie them together; the error text, or the empty text when they
// fit.
QString readRecordingOptions(const QCommandLineParser& parser, const Options& options,
                             CommandLine& result) {
    result.record_path = lastValue(parser, options.record).toStdString();
    result.replay_path = lastValue(parser, options.replay).toStdString();
    result.render_path = lastValue(parser, options.render).toStdString();
    result.stats_path = lastValue(parser, options.stats).toStdString();
    result.timeline_path = lastValue(parser, options.timeline).toStdString();
    result.preview_dir = lastValue(parser, options.preview).toStdString();
    result.output_path = lastValue(parser, options.output).toStdString();
    result.skin_dir = lastValue(parser, options.skin).toStdString();
    result.background_name = lastValue(parser, options.background).toStdString();
    result.loop = parser.isSet(options.loop);
    result.transparent = parser.isSet(options.transparent);
    result.json = parser.isSet(options.json);

    const std::pair<const QCommandLineOption*, Mode> modes[] = {
        {&options.record, RECORD}, {&options.replay, REPLAY},     {&options.render, RENDER},
        {&options.stats, STATS},   {&options.timeline, TIMELINE}, {&options.preview, PREVIEW}};
    unsigned mode = 0;
    int mode_count = 0;
    for (const auto& [option, bit] : modes) {
        if (!parser.isSet(*option)) continue;
        mode |= bit;
        ++mode_count;
    }
    if (mode_count > 1)
        return "--record, --replay, --render, --stats, --timeline and --preview cannot be combined";
    if (mode == RENDER && result.output_path.empty()) return "--render needs --output OUT";
    if (mode == TIMELINE && result.output_path.empty()) return "--timeline needs --output OUT";
    if (mode == PREVIEW) return readPreviewOptions(parser, options, result);
    QString misplaced = checkOptionModes(parser, options, mode);
    if (!misplaced.isEmpty()) return misplaced;
    return readNumbers(parser, options, result);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    Options options;
    QCommandLineParser parser;
    for (const QCommandLineOption* option : optionTable(options)) parser.addOption(*option);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return error("unrecognized argument: " + offendingArgument(arguments, unknown.first()));
        }
        return error(parser.errorText());
    }
    if (parser.isSet(options.help)) {
        CommandLine result;
        result.outcome = CommandLine::Outcome::ShowHelp;
        result.message = helpText(options).toStdString();
        return result;
    }
    if (parser.isSet(options.version)) {
        CommandLine result;
        result.outcome = CommandLine::Outcome::ShowVersion;
        result.message = versionText();
        return result;
    }

    CommandLine result;
    result.debug = parser.isSet(options.debug);
    result.go = parser.isSet(options.go);
    result.demo = parser.isSet(options.demo);
    result.check_skins = parser.isSet(options.check_skins);
    for (const QString& port : parser.values(options.port))
        result.ports.push_back(port.toStdString());
    if (parser.isSet(options.serve)) {
        result.serve = parser.value(options.serve).toStdString();
        if (!serve::parseServeAddress(result.serve)) {
            return error("argument --serve: not a port or ADDR:PORT: " +
                         parser.value(options.serve));
        }
    }

    if (parser.isSet(options.profile)) {
        result.profile = lastValue(parser, options.profile).toStdString();
        const common::Result<> checked = config::checkProfileName(result.profile);
        if (!checked.ok())
            return error("argument --profile: " + QString::fromStdString(checked.error));
    }

    const QString recording_error = readRecordingOptions(parser, options, result);
    if (!recording_error.isEmpty()) return error(recording_error);

    const QStringList positional = parser.positionalArguments();
    const qsizetype allowed = result.check_skins ? 1 : 0;
    if (positional.size() > allowed) {
        return error("unrecognized argument: " + positional.at(allowed));
    }
    if (!positional.isEmpty()) result.check_skins_path = positional.first().toStdString();
    return result;
}

std::string versionText() {
    return ("Ostrel " + versionNumber() + "\n").toStdString();
}

std::string manPage() {
    const Options options;
    QStringList page = {
        ".TH OSTREL 1 \"\" \"Ostrel " + versionNumber() + "\" \"User Commands\"",
        ".SH NAME",
        "ostrel \\- " + roff(SUMMARY.toLower().chopped(1)),
        ".SH SYNOPSIS",
        ".B ostrel",
        ".RI [ options ]",
        ".RI [ PATH ]",
        ".SH DESCRIPTION",
        roff("Ostrel shows the live state of a game-console controller (NES, SNES, N64 or "
             "GameCube) read from a serial adapter at 115200 baud, drawn with an exchangeable "
             "skin. Without options it opens the launcher, where the adapter's port, the "
             "controller type, a skin and a background are chosen; Go opens the display window."),
        ".SH OPTIONS",
    };
    for (const QCommandLineOption* option : optionTable(options)) {
        QString names = "\\fB" + roff(dashedNames(*option).join(", ")) + "\\fR";
        if (!option->valueName().isEmpty()) names += " \\fI" + roff(option->valueName()) + "\\fR";
        page << ".TP" << names << roff(option->description());
    }
    page << ".TP"
         << "\\fIPATH\\fR" << roff(PATH_ARGUMENT);
    page << ".SH FILES"
         << ".TP" << roff("$XDG_CONFIG_HOME/ostrel/config.txt")
         << roff(
                "The settings of an installed copy (~/.config/ostrel/config.txt by default); a "
                "copy run from its own folder keeps config.txt beside itself.")
         << ".TP" << roff("$XDG_DATA_HOME/ostrel/skins")
         << roff(
                "The user's own skins (~/.local/share/ostrel/skins by default), listed after "
                "the bundled ones.")
         << ".SH SEE ALSO" << roff("The README and the documents in /usr/share/doc/ostrel.");
    return (page.join('\n') + "\n").toStdString();
}

}  // namespace ostrel::app
