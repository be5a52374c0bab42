/*
 * Turns the argument list into one CommandLine value; it neither prints nor exits, so main acts on
 * the outcome. The option table feeds Qt's parser, and a request for help or the version ends the
 * work before other values are checked. General options are read next, then the recording options
 * with their numbers, and the first problem found is the one reported. Stray positional arguments
 * are judged last, because the run mode decides how many may stand.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <type_traits>

#include "config/profiles.h"
#include "mode_rules.h"
#include "option_table.h"
#include "serve/serve_address.h"

namespace ostrel::app {

namespace {

// The executable's name, which errors give whatever the file is called, so
// that they read as the command to type.
const QString PROGRAM_NAME = QStringLiteral("ostrel");

// The parser's options, one for each row of the option table; the parser
// knows these and no others.
class ParsedOptions {
public:
    // options_ is filled in table order and option() indexes it by OptionId, so the table's rows
    // must keep the order of that enum. parse() is used, not process(), because Qt's process()
    // would report an error and exit by itself.
    explicit ParsedOptions(const QStringList& arguments) {
        for (const OptionRow& option : optionTable()) {
            QStringList names;
            if (*option.short_name) names << option.short_name;
            names << option.long_name;
            options_.emplace_back(names, helpOf(option), option.value_name);
            parser_.addOption(options_.back());
        }
        parsed_ = parser_.parse(arguments);
    }

    bool parsed() const { return parsed_; }
    const QCommandLineParser& parser() const { return parser_; }
    bool isSet(OptionId id) const { return parser_.isSet(option(id)); }
    QStringList values(OptionId id) const { return parser_.values(option(id)); }
    // A repeated option counts once, with its last value: "--fps 30 --fps 50" gives "50". An
    // absent one gives an empty string.
    QString last(OptionId id) const {
        const QStringList all = values(id);
        return all.isEmpty() ? QString() : all.last();
    }
    GivenOptions given() const {
        GivenOptions set;
        for (std::size_t i = 0; i < OPTION_COUNT; ++i) set[i] = parser_.isSet(options_[i]);
        return set;
    }

private:
    const QCommandLineOption& option(OptionId id) const {
        return options_[static_cast<std::size_t>(id)];
    }

    std::vector<QCommandLineOption> options_;
    QCommandLineParser parser_;
    bool parsed_ = false;
};

// The argument as the user typed it, for an option name Qt reports without
// dashes. Qt reads "-debug" as the short options -d -e -b -u -g and names
// only the letter it does not know; the user typed "-debug".
QString offendingArgument(const QStringList& arguments, const QString& name) {
    // The first pass compares whole names: "--foo=3" loses its dashes and value, matches "foo",
    // and is returned as typed. The second looks for a lone letter inside a cluster of short
    // options; if both miss, the name gets its dashes back.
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
    result.message = (QString(USAGE) + "\n" + PROGRAM_NAME + ": error: " + what).toStdString();
    return result;
}

common::Result<> problem(const QString& text) {
    return {text.toStdString()};
}

// The value of a numeric option within its range, left unset when the
// option is absent.
template <typename Number>
common::Result<> readNumber(const ParsedOptions& options, OptionId id,
                            std::optional<Number>& value) {
    if (!options.isSet(id)) return {};
    const OptionRow& option = optionRow(id);
    const QString text = options.last(id);
    bool ok = true;
    // An int fits a double exactly, so the cast back below loses nothing. A text such as "1.5"
    // fails toInt for an integral option.
    const double number = std::is_integral_v<Number> ? text.toInt(&ok) : text.toDouble(&ok);
    if (!ok || !(number >= option.range->low) || !(number <= option.range->high)) {
        return problem(QString("--") + option.long_name + " expects " + expectationOf(option) +
                       ": " + text);
    }
    value = static_cast<Number>(number);
    return {};
}

common::Result<> readNumbers(const ParsedOptions& options, CommandLine& result) {
    std::optional<double> scale;
    std::optional<int> fps;
    // All six reads run before the loop looks at them, so with two bad values the message is for
    // the one listed first here, not the one typed first.
    for (const common::Result<>& read :
         {readNumber(options, OptionId::Scale, scale), readNumber(options, OptionId::Fps, fps),
          readNumber(options, OptionId::From, result.from_s),
          readNumber(options, OptionId::To, result.to_s),
          readNumber(options, OptionId::Width, result.width),
          readNumber(options, OptionId::FrameOffset, result.frame_offset_ms)}) {
        if (!read.ok()) return read;
    }
    // The range includes its bounds and so cannot itself leave out a lower bound of zero; a scale
    // of exactly 0 is refused here in the same words.
    if (scale && *scale == 0) {
        return problem("--scale expects " + expectationOf(optionRow(OptionId::Scale)) + ": " +
                       options.last(OptionId::Scale));
    }
    result.scale = scale.value_or(result.scale);
    result.fps = fps.value_or(result.fps);
    // Checked only when both ends are given. An empty span is refused too: from 5 to 5 fails.
    if (result.from_s && result.to_s && *result.from_s >= *result.to_s) {
        return problem("--from must be before --to: " + options.last(OptionId::From) +
                       " is not below " + options.last(OptionId::To));
    }
    return {};
}

RunMode runModeOf(RecordingMode mode, bool check_skins) {
    if (check_skins) return RunMode::CheckSkins;
    switch (mode) {
        case RecordingMode::Replay:
            return RunMode::Replay;
        case RecordingMode::Render:
            return RunMode::Render;
        case RecordingMode::Stats:
            return RunMode::Stats;
        case RecordingMode::Timeline:
            return RunMode::Timeline;
        case RecordingMode::Preview:
            return RunMode::Preview;
        case RecordingMode::None:
        case RecordingMode::Record:
            break;
    }
    return RunMode::Launcher;
}

// The options that record, replay, render and study recordings, checked
// against the rules that tie them together.
common::Result<> readRecordingOptions(const ParsedOptions& options, CommandLine& result) {
    result.record_path = options.last(OptionId::Record).toStdString();
    result.replay_path = options.last(OptionId::Replay).toStdString();
    result.render_path = options.last(OptionId::Render).toStdString();
    result.stats_path = options.last(OptionId::Stats).toStdString();
    result.timeline_path = options.last(OptionId::Timeline).toStdString();
    result.preview_dir = options.last(OptionId::Preview).toStdString();
    result.output_path = options.last(OptionId::Output).toStdString();
    result.skin_dir = options.last(OptionId::Skin).toStdString();
    result.background_name = options.last(OptionId::Background).toStdString();
    result.loop = options.isSet(OptionId::Loop);
    result.transparent = options.isSet(OptionId::Transparent);
    result.json = options.isSet(OptionId::Json);

    // output_path must be filled by now, since an empty one counts as no output. The rules are
    // checked before the numbers, so a clash of options is reported ahead of a bad value.
    const common::Result<RecordingMode> mode =
        recordingMode(options.given(), !result.output_path.empty());
    if (!mode.ok()) return {mode.error};
    result.mode = runModeOf(mode.value, options.isSet(OptionId::CheckSkins));
    // This must come before readNumbers, which keeps the value already set when --scale is absent:
    // --preview alone gives 0.5, while an explicit scale replaces it.
    if (mode.value == RecordingMode::Preview) result.scale = PREVIEW_SCALE;
    return readNumbers(options, result);
}

// The options every run mode reads.
common::Result<> readGeneralOptions(const ParsedOptions& options, CommandLine& result) {
    result.debug = options.isSet(OptionId::Debug);
    result.go = options.isSet(OptionId::Go);
    result.demo = options.isSet(OptionId::Demo);
    // Every --port is kept, in the order typed, unlike the options read through last().
    for (const QString& port : options.values(OptionId::Port))
        result.ports.push_back(port.toStdString());
    if (options.isSet(OptionId::Serve)) {
        const QString serve = options.last(OptionId::Serve);
        result.serve = serve.toStdString();
        // Only the verdict is used here; the text is stored unparsed, since main hands it to
        // planServing in that form.
        if (!serve::parseServeAddress(result.serve)) {
            return problem("argument --serve: not a port or ADDR:PORT: " + serve);
        }
    }
    if (options.isSet(OptionId::Profile)) {
        result.profile = options.last(OptionId::Profile).toStdString();
        const common::Result<> checked = config::checkProfileName(result.profile);
        if (!checked.ok()) return {"argument --profile: " + checked.error};
    }
    return {};
}

CommandLine shown(CommandLine::Outcome outcome, std::string message) {
    CommandLine result;
    result.outcome = outcome;
    result.message = std::move(message);
    return result;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    const ParsedOptions options(arguments);
    if (!options.parsed()) {
        // Parsing fails for unknown names or for other faults such as a missing value; the latter
        // are given in Qt's own words.
        const QStringList unknown = options.parser().unknownOptionNames();
        if (!unknown.isEmpty()) {
            return error("unrecognized argument: " + offendingArgument(arguments, unknown.first()));
        }
        return error(options.parser().errorText());
    }
    // Help is tested before the values are, so --help with a bad --fps still shows help; an
    // unknown option has already failed above.
    if (options.isSet(OptionId::Help)) return shown(CommandLine::Outcome::ShowHelp, helpText());
    if (options.isSet(OptionId::Version)) {
        return shown(CommandLine::Outcome::ShowVersion, versionText());
    }

    CommandLine result;
    if (const common::Result<> read = readGeneralOptions(options, result); !read.ok()) {
        return error(QString::fromStdString(read.error));
    }
    if (const common::Result<> read = readRecordingOptions(options, result); !read.ok()) {
        return error(QString::fromStdString(read.error));
    }

    const QStringList positional = options.parser().positionalArguments();
    // `allowed` is also the index of the first surplus argument: given a and b, --check-skins
    // takes a and the error names b, while other modes name a.
    const qsizetype allowed = result.mode == RunMode::CheckSkins ? 1 : 0;
    if (positional.size() > allowed) {
        return error("unrecognized argument: " + positional.at(allowed));
    }
    if (!positional.isEmpty()) result.check_skins_path = positional.first().toStdString();
    return result;
}

}  // namespace ostrel::app
