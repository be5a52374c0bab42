/*
 * Feeds input samples or axis values to skins loaded from short descriptions, builds a display
 * list from them, and checks the list's points, texts and places. Some tests go on to compose the
 * list into a frame and read its pixels, or compare two lists for the area to repaint. The skin
 * keeps the history and the trail between builds, so the order and times of the observations
 * decide what a later list holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/composition.h"
#include "display/display_list.h"
#include "display/live_items.h"
#include "display/skin_reload.h"
#include "display_fixtures.h"

// The history, readouts and trails: what the list says of them and the
// pixels the window draws from it.
namespace ostrel::display {
namespace {

using ostrel::testing::pixel;
using ostrel::testing::Rgb;

const Rgb BLACK{0, 0, 0};
const Rgb WHITE{255, 255, 255};

class LiveItemsTest : public ::testing::Test {
protected:
    // Writes the 80 x 60 black background before loading, because the description names that
    // image; on black, a drawn pixel's brightness shows its opacity directly.
    std::unique_ptr<skin::Skin> load(const std::string& type, const std::string& children) {
        testing::writeSolidPng(files.image("bg.png"), 80, 60, BLACK);
        return files.load(type, "<background name=\"main\" image=\"bg.png\"/>\n" + children);
    }
    // Goes through the same two steps for each list: prepareFrame first, on the skin itself, then
    // buildDisplayList from the skin it has prepared. A second call on the same skin therefore
    // starts from what the first one left there.
    DisplayList build(skin::Skin& skin) {
        DisplayList list;
        prepareFrame(skin, skin.backgrounds.at(0), settings);
        buildDisplayList(skin, skin.backgrounds.at(0), settings, list);
        return list;
    }
    // The pointers lead into the list passed in, so they hold only as long as that list lives and
    // its items stay put. The order is the list's own, which the history and readout tests rely
    // on.
    std::vector<const DisplayItem*> itemsOf(const DisplayList& list, ItemKind kind) {
        std::vector<const DisplayItem*> found;
        for (const DisplayItem& item : list.items) {
            if (item.kind == kind) found.push_back(&item);
        }
        return found;
    }

    fixtures::SkinFiles files;
    DisplaySettings settings;
};

// Trail positions: the box's centre at rest, its left edge at -128 steps.
TEST_F(LiveItemsTest, TrailIsAnAntialiasedLineFromFaintToOpaqueInsideItsBox) {
    auto skin = load("gamecube",
                     "<trail xname=\"lstick_x\" yname=\"lstick_y\" x=\"10\" y=\"10\" width=\"40\" "
                     "height=\"40\" color=\"white\"/>");
    // Three samples a sixtieth of a second apart (times in microseconds) give three points and so
    // two segments.
    skin::StickPath& path = skin->trails.at(0).path;
    path.observe({-128, 0}, 0);
    path.observe({0, 0}, 16667);
    path.observe({0, 64}, 2 * 16667);
    const DisplayList list = build(*skin);

    const std::vector<const DisplayItem*> lines = itemsOf(list, ItemKind::line);
    ASSERT_EQ(lines.size(), 1u);
    // The box runs from 10 to 50 both ways, so its centre is 30 and 128 steps are 20 pixels. Stick
    // x -128 lands on 30 - 20 = 10, and stick y 64 on 30 - 10 = 20: up on the stick is a smaller y
    // in the window.
    const std::vector<LinePoint> points{{10, 30}, {30, 30}, {30, 20}};
    EXPECT_EQ(lines[0]->points, points);
    // One alpha for each segment, oldest first: 255 * 1 / 2 = 127, then 255 * 2 / 2 = 255.
    EXPECT_EQ(lines[0]->alphas, (std::vector<Uint8>{127, 255}));

    common::SurfacePtr frame = composeFrame(list);
    // The newest segment opaque, both pixel rows of a 2-pixel line.
    EXPECT_EQ(pixel(frame.get(), 29, 25), WHITE);
    // The newest segment runs down x = 30, so its two pixels are columns 29 and 30, and column 32
    // is clear of it.
    EXPECT_EQ(pixel(frame.get(), 30, 25), WHITE);
    EXPECT_EQ(pixel(frame.get(), 32, 25), BLACK);
    // The oldest at half opacity.
    const Rgb faint = pixel(frame.get(), 20, 30);
    // White at alpha 127 over black gives about 127; the tolerance leaves room for rounding in the
    // blend.
    EXPECT_NEAR(faint.r, 127, 2);
    EXPECT_EQ(pixel(frame.get(), 20, 27), BLACK);
    // The round end at the box's left edge is cut by the box.
    EXPECT_EQ(pixel(frame.get(), 9, 30), BLACK);
    // Anti-aliased: the round end covers part of a pixel.
    const Rgb edge = pixel(frame.get(), 29, 19);
    EXPECT_GT(edge.r, 0);
    EXPECT_LT(edge.r, 255);
}

TEST_F(LiveItemsTest, ReadoutsAtTheExtremesAndInsideTheDeadzone) {
    auto skin = load("gamecube",
                     "<readout name=\"lstick_x\" x=\"0\" y=\"0\" font=\"DejaVu Sans\"/>\n"
                     "<readout name=\"lstick_y\" x=\"0\" y=\"20\" format=\"percent\" "
                     "suffix=\"%\" font=\"DejaVu Sans\"/>\n"
                     "<readout name=\"trig_l\" x=\"40\" y=\"0\" prefix=\"L \" "
                     "font=\"DejaVu Sans\"/>\n"
                     "<readout name=\"trig_r\" x=\"40\" y=\"20\" format=\"percent\" "
                     "font=\"DejaVu Sans\"/>");
    // Covers the lstick readouts, but not the triggers, whose small values 1 and 2 still show
    // below.
    settings.stick_deadzones[{common::Console::gamecube, 0}] = {true, 15};
    struct Case {
        int axis_x, axis_y, trig_l, trig_r;
        std::vector<std::string> texts;
    };
    // Percentages are taken of each side's own end, so -128 and 127 both read as full. They are
    // rounded, not cut: 2 of 255 is 0.78 and reads 1, 64 of 127 is 50.4 and reads 50. Just past
    // the deadzone the value shows unchanged: 16 reads 16, not 1.
    const std::vector<Case> cases = {
        {-128, -128, 0, 0, {"-128", "-100%", "L 0", "0"}},
        {127, 127, 255, 255, {"127", "100%", "L 255", "100"}},
        {15, -15, 128, 128, {"0", "0%", "L 128", "50"}},  // inside the deadzone, boundary included
        {16, 64, 1, 2, {"16", "50%", "L 1", "1"}},
    };
    for (const Case& c : cases) {
        // Values are set directly, past the packet decoding, so the cases test the formatting and
        // the deadzone alone. Indices follow the order of the readouts in the description.
        skin->readouts.at(0).value = c.axis_x;
        skin->readouts.at(1).value = c.axis_y;
        skin->readouts.at(2).value = c.trig_l;
        skin->readouts.at(3).value = c.trig_r;
        const DisplayList list = build(*skin);
        std::vector<std::string> texts;
        for (const DisplayItem* item : itemsOf(list, ItemKind::text)) texts.push_back(item->text);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(LiveItemsTest, HistoryRowsNewestOnTopWithFrameCountsRightAligned) {
    auto skin = load("nes",
                     "<history x=\"2\" y=\"4\" width=\"70\" height=\"50\" rows=\"3\" "
                     "font=\"DejaVu Sans\" size=\"10\" color=\"white\"/>");
    const std::vector<int> none;
    const std::string rest(8, '0');
    const std::string a = "10000000";
    const std::string up_right = "00001001";
    skin->observeInputs(rest, 0, none);
    skin->observeInputs(a, 16667, none);
    skin->observeInputs(up_right, 33333, none);
    // The same inputs again start no new row; they raise the top row's count to 2.
    skin->observeInputs(up_right, 50000, none);
    const DisplayList list = build(*skin);

    const std::vector<const DisplayItem*> texts = itemsOf(list, ItemKind::text);
    ASSERT_EQ(texts.size(), 6u);  // two for every row, shown or not
    // Count and inputs alternate, newest row first. In the NES bits the first is A, and the fifth
    // and eighth are up and right, which join into one diagonal arrow; the dot stands for nothing
    // pressed.
    const std::vector<std::string> expected{"2", "↗", "1", "A", "1", "·"};
    const skin::History& history = skin->histories.at(0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(texts[i]->visible);
        EXPECT_EQ(texts[i]->text, expected[i]);
        // Two texts make a row, so i / 2 is the row's index: texts 2 and 3 both sit one row height
        // below the top at 4.
        EXPECT_EQ(texts[i]->place.y, 4 + static_cast<int>(i / 2) * history.rowHeight());
        if (i % 2 == 0) {
            EXPECT_EQ(texts[i]->align, TextAlign::right);
            EXPECT_EQ(texts[i]->place.x + texts[i]->place.w, 2 + history.frames_width);
        }
    }
    common::SurfacePtr frame = composeFrame(list);
    EXPECT_TRUE(fixtures::anyPixelOtherThan(frame.get(), 2, 4, 72, 54, BLACK));
    // The box ends at 4 + 50 = 54, so the six rows of the frame below it must stay untouched.
    EXPECT_FALSE(fixtures::anyPixelOtherThan(frame.get(), 0, 54, 80, 60, BLACK));

    // A new row moves every row down: one area to paint again, the rows',
    // and the texts already rendered move along instead of rendering again.
    const SDL_Surface* newest = history.lines.at(0).inputs.surface.get();
    skin->observeInputs(rest, 66667, none);
    const DisplayList moved = build(*skin);
    EXPECT_EQ(history.lines.at(1).inputs.surface.get(), newest);
    const auto areas = changedAreas(list, moved);
    ASSERT_TRUE(areas.has_value());
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ(areas->front().y, 4);
    // Taller than two rows, so the single area reaches into the third.
    EXPECT_GT(areas->front().h, 2 * history.rowHeight());

    // Resetting the counters forgets the rows too.
    skin->resetCounters();
    const DisplayList emptied = build(*skin);
    // The text items stay in the list when there are no rows; they are only hidden.
    for (const DisplayItem* item : itemsOf(emptied, ItemKind::text)) EXPECT_FALSE(item->visible);
}

TEST_F(LiveItemsTest, AReloadedSkinKeepsTheRowsAndTheTrailOfTheSameStick) {
    const std::string children =
        "<history x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>\n"
        "<trail xname=\"lstick_x\" yname=\"lstick_y\" x=\"40\" y=\"0\" width=\"20\" "
        "height=\"20\" frames=\"3\"/>";
    auto before = load("gamecube", children);
    // Both sticks at rest (offset binary: 128 is the centre), then the main
    // stick right at full tilt.
    std::string rest(64, '0');
    // Sets the top bit of the four axis bytes at bits 16 to 47, making each 10000000, which is
    // 128.
    for (std::size_t axis = 16; axis < 48; axis += 8) rest[axis] = '1';
    std::string right = rest;
    // Turns the first axis byte into 255, which is 127 steps right of the centre at 128.
    right.replace(16, 8, "11111111");
    before->observeInputs(rest, 0, {});
    before->observeInputs(right, 16667, {});
    before->observeInputs(right, 33333, {});
    auto after = load("gamecube", children);
    carryInputs(*before, *after);

    ASSERT_EQ(after->input_rows.rows().size(), 2u);
    EXPECT_EQ(after->input_rows.rows().front().label, "→");
    EXPECT_EQ(after->input_rows.frames(0, 60), 2);
    // Compares the whole sample history, so both the positions and their times have to come over.
    EXPECT_EQ(after->trails.at(0).path.samples(), before->trails.at(0).path.samples());
    EXPECT_FALSE(after->trails.at(0).drawn);
}

}  // namespace
}  // namespace ostrel::display
