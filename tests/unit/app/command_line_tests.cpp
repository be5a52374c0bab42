/*
 * Checks how a list of arguments becomes a CommandLine: its outcome, its run mode, the option
 * values and the message. Arguments go into a QStringList behind a program name and through
 * parseCommandLine, and the tests read the fields of the result. Errors come back as an outcome
 * with a message, so a refusal is tested by looking for a piece of that message. Tables of cases
 * cover the run modes and the refused arguments. The help text also serves as the reference that
 * the manual page is compared with.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "common/version.h"

using namespace ostrel::app;
using Outcome = CommandLine::Outcome;

namespace {

// Parses the arguments behind a made-up program path. Its last part is not "ostrel", so the help
// test can tell that the usage line has a fixed name and does not take it from the first argument.
CommandLine parse(std::initializer_list<const char*> args) {
    QStringList list{"/usr/local/bin/some-other-name"};
    for (const char* arg : args) list << arg;
    return parseCommandLine(list);
}

}  // namespace

TEST(CommandLine, HelpNamesTheCommandOstrelAndTheDebugOption) {
    for (const char* flag : {"-h", "--help"}) {
        const CommandLine result = parse({flag});
        EXPECT_EQ(result.outcome, Outcome::ShowHelp);
        // A search backwards from position 0 can only match at the very start, so a result of 0
        // means the message begins with this text.
        EXPECT_EQ(result.message.rfind("Usage: ostrel ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find("-d, --debug"), std::string::npos);
        EXPECT_NE(result.message.find("Print debug messages"), std::string::npos);
        EXPECT_EQ(result.message.find("some-other-name"), std::string::npos);
    }
}

TEST(CommandLine, VersionPrintsNameAndVersion) {
    const CommandLine result = parse({"--version"});
    EXPECT_EQ(result.outcome, Outcome::ShowVersion);
    EXPECT_EQ(result.message, "Ostrel " + std::string(ostrel::common::VERSION_NUMBER) + "\n")
        << "the version without its V";
    EXPECT_EQ(result.message, versionText());
}

// The manual page and --help come from one table: every option that help
// lists, with its value name and its text, is in the page too.
TEST(CommandLine, ManualPageDocumentsEveryOptionOfTheHelp) {
    const QString help = QString::fromStdString(parse({"--help"}).message);
    QString page = QString::fromStdString(manPage());
    ASSERT_TRUE(page.startsWith(".TH OSTREL 1 ")) << page.toStdString();
    // Strips the page's roff escapes for hyphens and fonts, so that "\fB\-\-debug\fR" becomes
    // "--debug" and can be compared with the plain text of the help.
    page.replace("\\-", "-").replace("\\fB", "").replace("\\fI", "").replace("\\fR", "");
    // Keeps what follows the "Options:" heading up to the next blank line, which leaves out the
    // usage above and anything after the list.
    const QString options = help.section("Options:\n", 1).section("\n\n", 0, 0);
    int listed = 0;
    for (const QString& line : options.split('\n')) {
        // Relies on the help's columns: names within the first 26 characters, the text from index
        // 27 on. Cutting at " <" drops the value name, so "--profile <NAME>" is looked up as
        // "--profile". A line that only continues a text has no names, and an empty string is
        // found in any page.
        const QString names = line.left(26).trimmed().section(" <", 0, 0);
        const QString text = line.mid(27);
        EXPECT_TRUE(page.contains(names)) << names.toStdString();
        EXPECT_TRUE(page.contains(text)) << text.toStdString();
        ++listed;
    }
    // Guards the loop against passing on nothing: if the heading were not found, splitting the
    // empty text would still give one empty line, which the page trivially contains. The count is
    // of lines, and a minimum lets options be added.
    EXPECT_GE(listed, 17);
    EXPECT_TRUE(page.contains("--version")) << page.toStdString();
}

TEST(CommandLine, ReadsTheProgramsOptions) {
    // Gives --port twice, once with its value as the next argument and once after an equals sign;
    // both must be kept, in the order typed.
    const CommandLine result = parse({"-d", "--port", "/tmp/a", "--port=/tmp/b", "--go"});
    EXPECT_EQ(result.outcome, Outcome::Run);
    EXPECT_TRUE(result.debug);
    EXPECT_TRUE(result.go);
    EXPECT_EQ(result.ports, (std::vector<std::string>{"/tmp/a", "/tmp/b"}));
    EXPECT_FALSE(parse({}).debug);
    EXPECT_TRUE(parse({"--debug"}).debug);
}

TEST(CommandLine, CheckSkinsTakesAnOptionalPath) {
    EXPECT_EQ(parse({"--check-skins"}).mode, RunMode::CheckSkins);
    // Without a path the field stays empty, so it is the mode that tells that the check was asked
    // for.
    EXPECT_EQ(parse({"--check-skins"}).check_skins_path, "");
    EXPECT_EQ(parse({"--check-skins", "/tmp/skins"}).check_skins_path, "/tmp/skins");
}

// The mode is worked out once, here; the skin check goes first, as it
// needs nothing else, and a recorded live session is still the launcher.
TEST(CommandLine, EachRunModeFollowsFromItsOption) {
    const struct {
        std::initializer_list<const char*> args;
        RunMode mode;
    } cases[] = {
        {{}, RunMode::Launcher},
        {{"--record", "a.rec"}, RunMode::Launcher},
        {{"--replay", "a.rec"}, RunMode::Replay},
        {{"--render", "a.rec", "--output", "a.webm"}, RunMode::Render},
        {{"--stats", "a.rec"}, RunMode::Stats},
        {{"--timeline", "a.rec", "--output", "a.svg"}, RunMode::Timeline},
        {{"--preview", "skin", "--output", "a.png"}, RunMode::Preview},
        {{"--check-skins", "--stats", "a.rec"}, RunMode::CheckSkins},
    };
    for (const auto& [args, mode] : cases) {
        const CommandLine result = parse(args);
        EXPECT_EQ(result.outcome, Outcome::Run) << result.message;
        EXPECT_EQ(result.mode, mode) << *args.begin();
    }
}

TEST(CommandLine, ServeTakesAPortOrAnAddressWithPort) {
    EXPECT_EQ(parse({}).serve, "");
    EXPECT_EQ(parse({"--serve", "8765"}).serve, "8765");
    EXPECT_EQ(parse({"--serve=0.0.0.0:8765"}).serve, "0.0.0.0:8765");
    // One value that is no number, one above 65535, the highest port there is, and one with a good
    // port behind a host name where an address is expected.
    for (const char* bad : {"http", "99999", "somewhere:80"}) {
        const CommandLine result = parse({"--serve", bad});
        EXPECT_EQ(result.outcome, Outcome::Error) << bad;
        EXPECT_NE(result.message.find(bad), std::string::npos) << result.message;
    }
    EXPECT_EQ(parse({"--serve"}).outcome, Outcome::Error);
}

// A refused command line and the argument its error must name. The arguments are in a vector,
// which parse does not take, so the test builds its own list.
struct BadArguments {
    std::vector<const char*> args;
    const char* named;
};

TEST(CommandLine, AnythingElseIsAnErrorNamingTheArgumentAfterTheUsageLine) {
    // The name expected is the whole argument as typed, value included, as in "--bogus=3". In
    // "--check-skins a b" the first word is taken as the optional path, so only "b" is left over.
    const BadArguments cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"-d", "--bogus=3"}, "--bogus=3"},
        {{"stray"}, "stray"},
        {{"--check-skins", "a", "b"}, "b"},
        // Short options run together: the error names what was typed, not a letter.
        {{"-debug"}, "-debug"},
        {{"-d", "-dx"}, "-dx"},
    };
    for (const auto& bad : cases) {
        QStringList list{"ostrel"};
        for (const char* arg : bad.args) list << arg;
        const CommandLine result = parseCommandLine(list);
        EXPECT_EQ(result.outcome, Outcome::Error) << bad.named;
        EXPECT_EQ(result.message.rfind("Usage: ostrel ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(std::string("error: unrecognized argument: ") + bad.named),
                  std::string::npos)
            << result.message;
    }
}

TEST(CommandLine, PortWithoutAPathIsAnError) {
    const CommandLine result = parse({"--port"});
    EXPECT_EQ(result.outcome, Outcome::Error);
    EXPECT_NE(result.message.find("port"), std::string::npos) << result.message;
}

TEST(CommandLine, ReadsTheRecordingOptions) {
    const CommandLine render =
        parse({"--render", "a.txt", "--output", "out/", "--skin", "s", "--background", "Dark",
               "--scale", "1.5", "--fps", "30", "--transparent"});
    EXPECT_EQ(render.outcome, Outcome::Run) << render.message;
    EXPECT_EQ(render.render_path, "a.txt");
    EXPECT_EQ(render.output_path, "out/");
    EXPECT_EQ(render.skin_dir, "s");
    EXPECT_EQ(render.background_name, "Dark");
    EXPECT_DOUBLE_EQ(render.scale, 1.5);
    EXPECT_EQ(render.fps, 30);
    EXPECT_TRUE(render.transparent);

    const CommandLine replay = parse({"--replay", "b.txt", "--loop"});
    EXPECT_EQ(replay.replay_path, "b.txt");
    EXPECT_TRUE(replay.loop);
    EXPECT_EQ(parse({"--record", "c.txt"}).record_path, "c.txt");
    // Without --fps a render gets 60 frames a second.
    EXPECT_EQ(parse({"--render", "a", "--output", "o.webm"}).fps, 60);
}

TEST(CommandLine, ReadsTheStatsAndTimelineOptions) {
    // The offset "-2.5" begins with a dash but must be read as the value of --frame-offset, not as
    // an unknown option. --fps is accepted here without --render, since --stats takes it too.
    const CommandLine stats = parse({"--stats", "a.txt", "--json", "--from", "1.5", "--to", "3",
                                     "--frame-offset", "-2.5", "--fps", "50"});
    EXPECT_EQ(stats.outcome, Outcome::Run) << stats.message;
    EXPECT_EQ(stats.stats_path, "a.txt");
    EXPECT_TRUE(stats.json);
    // Exact comparison is sound here, because 1.5, 3 and -2.5 have exact binary forms.
    EXPECT_EQ(stats.from_s, 1.5);
    EXPECT_EQ(stats.to_s, 3.0);
    EXPECT_EQ(stats.frame_offset_ms, -2.5);
    EXPECT_EQ(stats.fps, 50);

    const CommandLine timeline =
        parse({"--timeline", "b.txt", "--output", "t.png", "--width", "900"});
    EXPECT_EQ(timeline.outcome, Outcome::Run) << timeline.message;
    EXPECT_EQ(timeline.timeline_path, "b.txt");
    EXPECT_EQ(timeline.output_path, "t.png");
    EXPECT_EQ(timeline.width, 900);
    EXPECT_FALSE(timeline.from_s);
    EXPECT_FALSE(timeline.frame_offset_ms);
}

TEST(CommandLine, RecordingOptionsThatDoNotFitAreErrorsSayingWhy) {
    // Each row pairs a command line with a fragment its error must contain; a short fragment
    // leaves the rest of the wording open. The numbers sit just outside the limits where they can:
    // 0 and 241 for a rate of 1 to 240, 199 and 16385 for the width, 1000.5 for the offset. Equal
    // --from and --to are refused as well, so the start must be strictly earlier than the end.
    // Other rows have good values but lack the option they belong to, such as --fps with --replay.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--render", "a"}, "--render needs --output OUT"},
        {{"--replay", "a", "--render", "b", "--output", "o/"}, "cannot be combined"},
        {{"--record", "a", "--replay", "b"}, "cannot be combined"},
        {{"--output", "o/"}, "--output needs --render"},
        {{"--replay", "a", "--fps", "30"}, "--fps needs --render"},
        {{"--loop"}, "--loop needs --replay"},
        {{"--skin", "s"}, "--skin needs --replay or --render"},
        {{"--render", "a", "--output", "o/", "--scale", "0"}, "--scale expects a number above 0"},
        {{"--render", "a", "--output", "o/", "--scale", "x"}, "--scale expects"},
        {{"--render", "a", "--output", "o/", "--fps", "241"}, "--fps expects a whole number"},
        {{"--timeline", "a"}, "--timeline needs --output OUT"},
        {{"--stats", "a", "--timeline", "b", "--output", "o.svg"}, "cannot be combined"},
        {{"--stats", "a", "--output", "o.svg"}, "--output needs --render or --timeline"},
        {{"--render", "a", "--output", "o/", "--json"}, "--json needs --stats"},
        {{"--stats", "a", "--width", "800"}, "--width needs --timeline"},
        {{"--replay", "a", "--from", "1"}, "--from needs --stats or --timeline"},
        {{"--stats", "a", "--fps", "0"}, "--fps expects a whole number from 1 to 240: 0"},
        {{"--stats", "a", "--from", "-1"}, "--from expects seconds, 0 or more: -1"},
        {{"--stats", "a", "--to", "soon"}, "--to expects seconds"},
        {{"--stats", "a", "--from", "5", "--to", "2"}, "--from must be before --to"},
        {{"--stats", "a", "--from", "2", "--to", "2"}, "--from must be before --to"},
        {{"--timeline", "a", "--output", "o.svg", "--width", "199"}, "--width expects"},
        {{"--timeline", "a", "--output", "o.svg", "--width", "16385"}, "--width expects"},
        {{"--stats", "a", "--frame-offset", "1000.5"}, "--frame-offset expects milliseconds"},
    };
    for (const auto& [args, message] : cases) {
        QStringList list{"ostrel"};
        for (const char* arg : args) list << arg;
        const CommandLine result = parseCommandLine(list);
        EXPECT_EQ(result.outcome, Outcome::Error) << message;
        EXPECT_NE(result.message.find(message), std::string::npos) << result.message;
    }
}

TEST(CommandLine, ProfileTakesOnlyAValidName) {
    EXPECT_EQ(parse({}).profile, "");
    EXPECT_EQ(parse({"--profile", "P1"}).profile, "P1");
    EXPECT_EQ(parse({"--profile=player_2", "--go"}).profile, "player_2");
    // A path that climbs out of its folder, a name with a space, an empty one, and one of 33
    // characters, a single character over the limit.
    for (const char* bad : {"../elsewhere", "a b", "", "thirty-three-characters-long-name"}) {
        const CommandLine result = parse({"--profile", bad});
        EXPECT_EQ(result.outcome, Outcome::Error) << bad;
        EXPECT_NE(result.message.find("argument --profile: a profile name is 1 to 32 letters"),
                  std::string::npos)
            << result.message;
    }
    // With no value at all the option is an error too, and does not fall back to the empty profile
    // that stands for none given.
    EXPECT_EQ(parse({"--profile"}).outcome, Outcome::Error);
    EXPECT_NE(parse({"--help"}).message.find("--profile <NAME>"), std::string::npos);
}
