/*
 * Checks the statistics and timeline commands against one synthetic recording whose every press,
 * stick move and trigger pull is fixed in advance, so the expected figures can be worked out by
 * hand. Packets are built bit by bit, joined into recording text and written to a temporary
 * directory before each test. A test then fills in a command line, runs it in process and inspects
 * the exit code, the captured output or the picture file. Tables are read back word by word, JSON
 * through Qt, SVG through libxml2 and PNG through SDL_image. Changing the press pattern or the
 * packet period shifts the expected figures throughout.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/recordings/practice_commands.h"
#include "common/paths.h"
#include "practice/timeline.h"
#include "record/recording_format.h"
#include "support/png.h"
#include "support/recorded_output.h"
#include "support/temp_dir.h"

namespace ostrel::practice {
namespace {

using common::Console;

constexpr Micros PERIOD_US = 10'000;  // a packet every 10 ms
// Packet 299 starts at 2990 ms and counts for one more period, so the recording lasts 3000 ms, not
// 2990.
constexpr int PACKETS = 300;          // 3 seconds

// A GameCube recording whose presses are known to the microsecond:
// - "a": 100-150 ms, a one-packet tap at 200 ms, then 300-600 ms;
// - "b": a mash of 12 one-packet taps 80 ms apart from 1000 ms, one more at 2100 ms;
// - "start": held from 2950 ms to the end (the last packet is at 2990 ms);
// - the main stick right for 2000-2100 ms and down for 2100-2200 ms, resting
//   at (5, 5) otherwise; the C stick centred;
// - the left trigger at 200 for 500-600 ms and 700-800 ms.
bool held(const std::string& button, int packet) {
    // Upper bounds are exclusive: packets 10 to 14 are down and packet 15 is the first one up,
    // which makes a press of 5 x 10 = 50 ms.
    if (button == "a")
        return (packet >= 10 && packet < 15) || packet == 20 || (packet >= 30 && packet < 60);
    // Multiples of 8 from packet 100 to 188 give 12 taps. Each is down for one packet and up for
    // seven, so the gap between taps is 70 ms although they start 80 ms apart.
    if (button == "b")
        return (packet >= 100 && packet <= 188 && (packet - 100) % 8 == 0) || packet == 210;
    if (button == "start") return packet >= 295;
    return false;
}

// Starts from an all-zero packet of the console's length and fills it by the bit positions in the
// console table, so the layout is not repeated here. Buttons that held() does not know stay 0.
std::string packetBits(int packet) {
    const common::ConsoleInfo& info = common::consoleInfo(Console::gamecube);
    std::string bits(info.packet_length, '0');
    for (const common::ButtonBit& bit : info.buttons) {
        if (held(std::string(bit.name), packet)) bits[bit.index] = '1';
    }
    // Writes the coded value most significant bit first: 200 coded as plain binary would become
    // 11001000, with its leading 1 at first_bit.
    const auto setByte = [&](const common::AnalogByte& byte, int value) {
        const unsigned int coded = common::encodeAnalogByte(value, byte.coding);
        for (int i = 0; i < 8; ++i) bits[byte.first_bit + i] = (coded >> (7 - i)) & 1 ? '1' : '0';
    };
    const bool right = packet >= 200 && packet < 210;
    const bool down = packet >= 210 && packet < 220;
    // The axis that is not pushed stays at 5, so a push to the right is (100, 5). It counts as
    // purely right or as rest only because deadzoneOn() covers the 5.
    setByte(info.sticks[0].x, right ? 100 : 5);
    setByte(info.sticks[0].y, down ? -100 : 5);
    setByte(info.sticks[1].x, 0);
    setByte(info.sticks[1].y, 0);
    const bool trigger = (packet >= 50 && packet < 60) || (packet >= 70 && packet < 80);
    setByte(info.triggers[0], trigger ? 200 : 0);
    setByte(info.triggers[1], 0);
    return bits;
}

std::string knownRecording() {
    std::string text = "# Ostrel input recording\n# version: 1\n# console: gamecube\n";
    for (int packet = 0; packet < PACKETS; ++packet) {
        record::appendPacketLine(text, packet * PERIOD_US, packetBits(packet));
    }
    return text;
}

// A deadzone of 10 takes in the resting position (5, 5). Without it the main stick would not be at
// rest for the 2800 ms the tests expect.
config::Settings deadzoneOn() {
    config::Settings saved;
    saved.set("gc_dz_en", 1);
    saved.set("gc_dz", 10);
    return saved;
}

class Practice : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment variable replaces the font path set by the member initialiser, for runs
        // where the resources do not lie beside the test program.
        if (const char* runtime = std::getenv("OSTREL_TEST_RUNTIME_DIR")) {
            font_file_ = common::ResourceFiles{runtime, ""}.file("font.ttf");
        }
        recording_ = dir_.write("run.txt", knownRecording());
    }

    app::CommandLine statsOf(const std::string& path) const {
        app::CommandLine command_line;
        command_line.stats_path = path;
        return command_line;
    }

    // Always points at the known recording; a test that wants another one overwrites timeline_path
    // afterwards.
    app::CommandLine timelineTo(const std::string& output) const {
        app::CommandLine command_line;
        command_line.timeline_path = recording_;
        command_line.output_path = dir_.file(output);
        command_line.width = LABEL_WIDTH + 1000;  // a third of a pixel a millisecond
        return command_line;
    }

    // A non-empty stats_path selects the statistics; anything else draws the timeline. Both print
    // to the same printed_, which keeps the output of earlier runs in the same test.
    int run(const app::CommandLine& command_line) {
        if (!command_line.stats_path.empty())
            return app::runStats(command_line, deadzoneOn(), printed_.output());
        return app::runTimeline(command_line, font_file_, printed_.output());
    }

    // The words of the last printed line that starts with `first`.
    std::vector<std::string> row(const std::string& first) const {
        // Searching from the end finds the newest table when a test runs the command more than
        // once. The whole first word must match, so "b" does not pick up a line that merely begins
        // with that letter. No match gives an empty row.
        const auto& lines = printed_.lines();
        for (auto line_at = lines.rbegin(); line_at != lines.rend(); ++line_at) {
            const std::string& line = *line_at;
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string word; words >> word;) row.push_back(word);
            if (!row.empty() && row.front() == first) return row;
        }
        return {};
    }

    testing::TempDir dir_;
    std::string recording_;
    testing::RecordedOutput printed_;
    std::string font_file_ = common::besideProgram().font_file;
};

using Row = std::vector<std::string>;

// For "a" the presses last 50, 10 and 300 ms, 360 in all, which is 21.60 frames at 60 a second.
// Its gaps are 150 to 200 ms and 210 to 300 ms, so the shortest is 50 ms or 3.00 frames.
TEST_F(Practice, StatsTablesGiveTheExactFigures) {
    ASSERT_EQ(run(statsOf(recording_)), 0) << printed_.text();
    // presses, held ms and f, shortest, longest, shortest gap (ms and f), mash
    EXPECT_EQ(row("a"), (Row{"a", "3", "360.000", "21.60", "10.000", "0.60", "300.000", "18.00",
                             "50.000", "3.00", "3"}));
    // 13 taps of 10 ms make 130 ms. The mash figure is 12 because the tap at 2100 ms starts more
    // than a second after the first, and no other one-second stretch holds more.
    EXPECT_EQ(row("b"), (Row{"b", "13", "130.000", "7.80", "10.000", "0.60", "10.000", "0.60",
                             "70.000", "4.20", "12"}));
    // Held at the end: released one packet period after the last packet.
    EXPECT_EQ(row("start"), (Row{"start", "1", "50.000", "3.00", "50.000", "3.00", "50.000", "3.00",
                                 "-", "-", "1"}));
    // A button never pressed still gets a row, with dashes where there is no press to measure.
    EXPECT_EQ(row("x"), (Row{"x", "0", "0.000", "0.00", "-", "-", "-", "-", "-", "-", "0"}));
    // rest, up, up-right, right, down-right, down, down-left, left, up-left, largest
    EXPECT_EQ(row("lstick"), (Row{"lstick", "10", "2800.000", "0.000", "0.000", "100.000", "0.000",
                                  "100.000", "0.000", "0.000", "0.000", "100"}));
    // The C stick never leaves the centre, so all 3000 ms count as rest.
    EXPECT_EQ(row("cstick"), (Row{"cstick", "0", "3000.000", "0.000", "0.000", "0.000", "0.000",
                                  "0.000", "0.000", "0.000", "0.000", "0"}));
    EXPECT_EQ(row("trig_l"), (Row{"trig_l", "2", "200"}));
    EXPECT_NE(printed_.text().find("Packets: 300, 100.0 a second (one every 10.000 ms); "
                                   "largest gap 10.000 ms"),
              std::string::npos)
        << printed_.text();
}

TEST_F(Practice, StatsJsonHoldsTheSameFiguresUnderDocumentedNames) {
    app::CommandLine command_line = statsOf(recording_);
    command_line.json = true;
    ASSERT_EQ(run(command_line), 0) << printed_.text();
    QJsonParseError error;
    // The entire captured output is parsed, so one stray line printed beside the JSON would fail
    // the test.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(printed_.text()), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << printed_.text();
    const QJsonObject root = document.object();
    EXPECT_EQ(root["console"].toString(), "gamecube");
    EXPECT_EQ(root["packets"].toInt(), 300);
    EXPECT_DOUBLE_EQ(root["length_ms"].toDouble(), 3000.0);
    EXPECT_DOUBLE_EQ(root["largest_packet_gap_ms"].toDouble(), 10.0);
    // Buttons are found by position in the console's order: "start" is 0 and "b" is 3. The SVG and
    // PNG tests count lanes in the same order.
    const QJsonObject b = root["buttons"].toArray()[3].toObject();
    EXPECT_EQ(b["name"].toString(), "b");
    EXPECT_EQ(b["presses"].toInt(), 13);
    EXPECT_EQ(b["mash_per_second"].toInt(), 12);
    EXPECT_DOUBLE_EQ(b["shortest_ms"].toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(b["shortest_gap_ms"].toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(b["shortest_gap_frames"].toDouble(), 4.2);
    const QJsonObject start = root["buttons"].toArray()[0].toObject();
    // "start" has a single press and so no gap; JSON gives null where the table prints a dash.
    EXPECT_TRUE(start["shortest_gap_ms"].isNull());
    const QJsonObject stick = root["sticks"].toArray()[0].toObject();
    EXPECT_DOUBLE_EQ(stick["rest_ms"].toDouble(), 2800.0);
    EXPECT_DOUBLE_EQ(stick["direction_ms"].toObject()["down"].toDouble(), 100.0);
    EXPECT_EQ(root["triggers"].toArray()[0].toObject()["presses"].toInt(), 2);
}

// Frames of 20 ms; frame 0 starts at the first press (100 ms) plus the
// offset. The tap at 200-210 ms covers a frame start at offset 0 and none
// at offset 15 ms, where the game never sees it.
TEST_F(Practice, FrameOffsetCountsWholeFramesOfItsGrid) {
    // At offset 0 frames start at 100, 120, 140 ms and so on: the presses cover 3 + 1 + 15 = 19
    // starts, and the gap from 150 to 200 ms covers 160 and 180. At offset 15 they start at 115,
    // 135, 155: 2 + 0 + 15 = 17, and the gap covers 155, 175 and 195. The millisecond figures do
    // not move.
    const std::pair<double, Row> cases[] = {
        {0, {"a", "3", "360.000", "19", "10.000", "1", "300.000", "15", "50.000", "2", "3"}},
        {15, {"a", "3", "360.000", "17", "10.000", "0", "300.000", "15", "50.000", "3", "3"}},
    };
    for (const auto& [offset, expected] : cases) {
        app::CommandLine command_line = statsOf(recording_);
        command_line.fps = 50;
        command_line.frame_offset_ms = offset;
        ASSERT_EQ(run(command_line), 0);
        EXPECT_EQ(row("a"), expected) << "offset " << offset;
    }
}

// The second from 1000 to 2000 ms holds the 12 mash taps but neither the tap at 2100 ms nor any
// press of "a". A span beyond the 3 seconds is an error with exit code 1, not an empty table.
TEST_F(Practice, SpanKeepsThePacketsBetweenFromAndTo) {
    app::CommandLine command_line = statsOf(recording_);
    command_line.from_s = 1.0;
    command_line.to_s = 2.0;
    ASSERT_EQ(run(command_line), 0);
    EXPECT_EQ(row("a")[1], "0");
    EXPECT_EQ(row("b")[1], "12");
    EXPECT_EQ(row("b").back(), "12");
    command_line.from_s = 5.0;
    command_line.to_s = 6.0;
    EXPECT_EQ(run(command_line), 1);
    EXPECT_NE(printed_.text().find("no packets in the span"), std::string::npos);
}

TEST_F(Practice, BadRecordingGivesTheReadersLineNumberedError) {
    std::string text = knownRecording();
    const std::size_t line_7 = [&] {
        std::size_t at = 0;
        for (int line = 1; line < 7; ++line) at = text.find('\n', at) + 1;
        return at;
    }();
    text.erase(text.find('\n', line_7) - 1, 1);  // line 7 loses its last bit
    const std::string bad = dir_.write("bad.txt", text);
    app::CommandLine stats = statsOf(bad);
    EXPECT_EQ(run(stats), 1);
    app::CommandLine timeline = timelineTo("bad.svg");
    timeline.timeline_path = bad;
    EXPECT_EQ(run(timeline), 1);
    const std::string expected =
        "Error - " + bad + ": line 7: a packet of 63 bits in a gamecube recording (64 bits)";
    // Compares everything printed so far, so it has to come before the later runs add their own
    // errors. Both commands must report the same single line.
    EXPECT_EQ(printed_.lines(), (std::vector<std::string>{expected, expected}));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("bad.svg")));

    EXPECT_EQ(run(statsOf(dir_.file("missing.txt"))), 1);
    EXPECT_EQ(run(timelineTo("timeline.gif")), 1);
    EXPECT_NE(printed_.text().find("--output must end in .svg or .png"), std::string::npos);
}

// Frees the whole tree, so node pointers taken from a document are valid only while its unique_ptr
// lives.
struct XmlDocDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// Walks the siblings in the loop and the children by recursion, giving matches in document order;
// the tests compare bars by index and depend on it. A null node yields an empty list, which ends
// the recursion.
std::vector<xmlNode*> elementsNamed(xmlNode* node, const char* name) {
    std::vector<xmlNode*> found;
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0) {
            found.push_back(node);
        }
        const auto below = elementsNamed(node->children, name);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

std::string attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns an allocated copy that the caller must free, or null when the attribute
    // is absent. An absent attribute therefore reads as an empty string.
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    const std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// x of a time in the known recording's timeline: 1000 pixels for 3000 ms.
double expectedX(Micros us) {
    return LABEL_WIDTH + static_cast<double>(us) / 3000.0;
}

TEST_F(Practice, SvgTimelineHasOneBarPerPressAtItsTime) {
    ASSERT_EQ(run(timelineTo("timeline.svg")), 0) << printed_.text();
    std::unique_ptr<xmlDoc, XmlDocDeleter> document(
        xmlReadFile(dir_.file("timeline.svg").c_str(), nullptr, XML_PARSE_NONET));
    ASSERT_TRUE(document) << "not well-formed";
    xmlNode* root = xmlDocGetRootElement(document.get());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(root->ns->href)),
              "http://www.w3.org/2000/svg");
    std::vector<double> a_bars;
    int presses = 0;
    int short_presses = 0;
    for (xmlNode* rect : elementsNamed(root, "rect")) {
        const std::string role = attribute(rect, "class");
        // A prefix test, so both "press" and "press short" count as bars while other rectangles
        // are skipped.
        if (role.rfind("press", 0) != 0) continue;
        ++presses;
        if (role == "press short") ++short_presses;
        // Lane 4 belongs to "a". The comparison is on text, so y has to be written as a plain
        // whole number.
        if (attribute(rect, "y") ==
            std::to_string(RULER_HEIGHT + 4 * BUTTON_LANE_HEIGHT + PRESS_TOP))
            a_bars.push_back(std::stod(attribute(rect, "x")));
    }
    EXPECT_EQ(presses, 3 + 13 + 1);
    EXPECT_EQ(short_presses, 1 + 13);  // taps of 10 ms, shorter than a frame
    ASSERT_EQ(a_bars.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Micros downs[] = {100'000, 200'000, 300'000};
        EXPECT_NEAR(a_bars[i], expectedX(downs[i]), 0.01);
    }
}

// Only the mash falls inside the span, hence 12 bars; the picture's full width now stands for one
// second instead of three.
TEST_F(Practice, SvgTimelineOfASpanDrawsThePressesOfTheSpan) {
    app::CommandLine command_line = timelineTo("span.svg");
    command_line.from_s = 1.0;
    command_line.to_s = 2.0;
    ASSERT_EQ(run(command_line), 0) << printed_.text();
    std::unique_ptr<xmlDoc, XmlDocDeleter> document(
        xmlReadFile(dir_.file("span.svg").c_str(), nullptr, XML_PARSE_NONET));
    ASSERT_TRUE(document);
    std::vector<double> xs;
    for (xmlNode* rect : elementsNamed(xmlDocGetRootElement(document.get()), "rect")) {
        if (attribute(rect, "class").rfind("press", 0) == 0)
            xs.push_back(std::stod(attribute(rect, "x")));
    }
    ASSERT_EQ(xs.size(), 12u);
    // 1000 pixels for the second from 1000 ms: one press every 80 pixels.
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], LABEL_WIDTH + 80.0 * i, 0.01);
}

TEST_F(Practice, PngTimelineHasPressPixelsWhereTheGridSays) {
    ASSERT_EQ(run(timelineTo("timeline.png")), 0) << printed_.text();
    common::SurfacePtr loaded(IMG_Load(dir_.file("timeline.png").c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    // Converting to one fixed pixel format makes the colour checks independent of how the PNG was
    // stored.
    common::SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_EQ(picture->w, LABEL_WIDTH + 1000);
    // The middle of the bar's height in lane 4, away from its top and bottom edges.
    const int a_row = RULER_HEIGHT + 4 * BUTTON_LANE_HEIGHT + PRESS_TOP + PRESS_HEIGHT / 2;
    const testing::Rgb press{PRESS_COLOUR.r, PRESS_COLOUR.g, PRESS_COLOUR.b};
    const testing::Rgb short_press{SHORT_PRESS_COLOUR.r, SHORT_PRESS_COLOUR.g,
                                   SHORT_PRESS_COLOUR.b};
    // "a" held 300-600 ms: x 172 to 272; its tap at 200-210 ms marked as shorter than a frame.
    for (const int x : {173, 222, 270})
        EXPECT_EQ(testing::pixel(picture.get(), x, a_row), press) << x;
    // The tap starts 66.67 pixels into the plot, rounded to 67, and is only about 3 pixels wide.
    EXPECT_EQ(testing::pixel(picture.get(), int(std::lround(expectedX(200'000))), a_row),
              short_press);
    // 150 and 160 lie between the tap and the long press, 280 is just past the long press, and 600
    // falls near 1584 ms, when "a" is up.
    for (const int x : {160, 150, 280, 600})
        EXPECT_NE(testing::pixel(picture.get(), x, a_row), press) << x;
    // "b" (lane 3) at its first mash tap, 1000 ms.
    const int b_row = a_row - BUTTON_LANE_HEIGHT;
    EXPECT_EQ(testing::pixel(picture.get(), int(std::lround(expectedX(1'000'000))), b_row),
              short_press);
}

}  // namespace
}  // namespace ostrel::practice
