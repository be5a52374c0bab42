/*
 * Lays out the option table as plain text for a terminal and as roff for the manual page. Both
 * walk the same rows and take names and help from the same helpers, and differ only in layout and
 * escaping. Text meant for the reader goes through roff() on its way into the manual page, while
 * requests and font changes are added around it unescaped.
 */
#include "option_help.h"

#include <QString>
#include <QStringList>

#include "common/version.h"
#include "option_table.h"

namespace ostrel::app {

const char* const USAGE = "Usage: ostrel [options] [PATH]";

namespace {

// Ends in a full stop, which manPage() cuts off for its NAME line; a summary without one would
// lose its last letter there.
const QString SUMMARY = QStringLiteral("Shows a game controller's live state from its adapter.");
const QString PATH_ARGUMENT = QStringLiteral("The skins tree to check, with --check-skins.");
// Names are padded to this column but not cut: "  --check-skins" has 15 characters and gets 11
// spaces, while names longer than 26 would push their help to the right.
constexpr int NAMES_WIDTH = 26;

// Text for a roff line: backslashes and minus signs escaped, and a line that
// would start with a control character kept as text.
QString roff(QString text) {
    // Backslashes go first, or the one added before each minus sign would be escaped in turn. For
    // example, a\b-c becomes a\eb\-c.
    text.replace('\\', "\\e").replace('-', "\\-");
    if (text.startsWith('.') || text.startsWith('\'')) text.prepend("\\&");
    return text;
}

QString versionNumber() {
    return QString::fromLatin1(common::VERSION_NUMBER);
}

QStringList manPageOptions() {
    QStringList lines;
    for (const OptionRow& option : optionTable()) {
        // The font changes stay outside roff(), which would turn their backslashes into printed
        // text.
        QString names = "\\fB" + roff(dashedNames(option).join(", ")) + "\\fR";
        if (*option.value_name) names += " \\fI" + roff(option.value_name) + "\\fR";
        // .TP takes the next line as the tag and what follows as its indented text, so the names
        // must stay together in one list entry.
        lines << ".TP" << names << roff(helpOf(option));
    }
    lines << ".TP"
          << "\\fIPATH\\fR" << roff(PATH_ARGUMENT);
    return lines;
}

}  // namespace

// Written here rather than by QCommandLineParser::helpText(), which needs an
// application object and names the executable file instead of the program.
std::string helpText() {
    QString text = QString(USAGE) + "\n" + SUMMARY + "\n\nOptions:\n";
    for (const OptionRow& option : optionTable()) {
        QString left = "  " + dashedNames(option).join(", ");
        if (*option.value_name) left += QString(" <") + option.value_name + ">";
        text += left.leftJustified(NAMES_WIDTH) + " " + helpOf(option) + "\n";
    }
    text += "\nArguments:\n" + QString("  [PATH]").leftJustified(NAMES_WIDTH) + " " +
            PATH_ARGUMENT + "\n";
    return text.toStdString();
}

std::string versionText() {
    return ("Ostrel " + versionNumber() + "\n").toStdString();
}

std::string manPage() {
    // Each entry becomes a line of its own in the join below. Lines that begin with a request are
    // not passed whole through roff(), which would make their leading dot plain text.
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
    page << manPageOptions();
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
