#include "command_line.h"

#include <QCommandLineParser>

#include "serve/serve_address.h"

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
    QCommandLineOption serve{"serve",
                             "Serve the live picture as a web page at http://127.0.0.1:PORT/ "
                             "while the display runs; ADDR:PORT listens on ADDR instead, and "
                             "asks for the printed token.",
                             "[ADDR:]PORT"};
};

const QString USAGE = QStringLiteral("Usage: Ostrel [options] [PATH]");

// Written here rather than by QCommandLineParser::helpText(), which needs an
// application object and names the executable file instead of the program.
QString helpText(const Options& options) {
    const QList<const QCommandLineOption*> all = {&options.help,        &options.debug,
                                                  &options.port,        &options.go,
                                                  &options.check_skins, &options.serve};
    QString text = USAGE + "\nShows a game controller's live state from its adapter.\n\nOptions:\n";
    for (const QCommandLineOption* option : all) {
        QStringList names;
        for (const QString& name : option->names()) names << (name.size() == 1 ? "-" : "--") + name;
        QString left = "  " + names.join(", ");
        if (!option->valueName().isEmpty()) left += " <" + option->valueName() + ">";
        text += left.leftJustified(26) + " " + option->description() + "\n";
    }
    text += "\nArguments:\n" + QString("  [PATH]").leftJustified(26) +
            " The skins tree to check, with --check-skins.\n";
    return text;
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

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    Options options;
    QCommandLineParser parser;
    parser.addOptions({options.help, options.debug, options.port, options.go, options.check_skins,
                       options.serve});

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

    CommandLine result;
    result.debug = parser.isSet(options.debug);
    result.go = parser.isSet(options.go);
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

    const QStringList positional = parser.positionalArguments();
    const qsizetype allowed = result.check_skins ? 1 : 0;
    if (positional.size() > allowed) {
        return error("unrecognized argument: " + positional.at(allowed));
    }
    if (!positional.isEmpty()) result.check_skins_path = positional.first().toStdString();
    return result;
}

}  // namespace ostrel::app
