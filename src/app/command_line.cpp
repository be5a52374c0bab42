#include "command_line.h"

#include <QCommandLineParser>

namespace ostrel::app {

namespace {

const QString PROGRAM_NAME = QStringLiteral("Ostrel");

struct Options {
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption debug{{"d", "debug"}, "Print debug messages"};
    QCommandLineOption port{"port",
                            "Offer the serial device PATH in the launcher, for devices that "
                            "the port scan does not list (may be given more than once).",
                            "PATH"};
    QCommandLineOption go{"go", "Press Go once the last selection has been restored."};
    QCommandLineOption check_skins{"check-skins",
                                   "Check every skin.xml below PATH (default: the program's "
                                   "skins directory), print what a skin author should fix, "
                                   "and exit."};
};

// Qt's help text starts with "Usage: <argv[0]>"; the program calls itself Ostrel.
QString helpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const qsizetype line_end = text.indexOf('\n');
    text.replace(0, line_end, QStringLiteral("Usage: Ostrel [options] [PATH]"));
    return text;
}

QString usageLine(const QCommandLineParser& parser) {
    const QString text = helpText(parser);
    return text.left(text.indexOf('\n'));
}

// The argument as the user typed it, for an option name Qt reports without dashes.
QString offendingArgument(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument;
        while (bare.startsWith('-')) bare.remove(0, 1);
        bare = bare.section('=', 0, 0);
        if (bare == name) return argument;
    }
    return (name.size() == 1 ? "-" : "--") + name;
}

CommandLine error(const QCommandLineParser& parser, const QString& what) {
    CommandLine result;
    result.outcome = CommandLine::Outcome::Error;
    result.message = (usageLine(parser) + "\n" + PROGRAM_NAME + ": error: " + what).toStdString();
    return result;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription("Shows a game controller's live state from its adapter.");
    parser.addOptions({options.help, options.debug, options.port, options.go,
                       options.check_skins});
    parser.addPositionalArgument("PATH", "The skins tree to check, with --check-skins.", "[PATH]");

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return error(parser,
                         "unrecognized argument: " + offendingArgument(arguments, unknown.first()));
        }
        return error(parser, parser.errorText());
    }
    if (parser.isSet(options.help)) {
        CommandLine result;
        result.outcome = CommandLine::Outcome::ShowHelp;
        result.message = helpText(parser).toStdString();
        return result;
    }

    CommandLine result;
    result.debug = parser.isSet(options.debug);
    result.go = parser.isSet(options.go);
    result.check_skins = parser.isSet(options.check_skins);
    for (const QString& port : parser.values(options.port)) result.ports.push_back(port.toStdString());

    const QStringList positional = parser.positionalArguments();
    const qsizetype allowed = result.check_skins ? 1 : 0;
    if (positional.size() > allowed) {
        return error(parser, "unrecognized argument: " + positional.at(allowed));
    }
    if (!positional.isEmpty()) result.check_skins_path = positional.first().toStdString();
    return result;
}

}  // namespace ostrel::app
