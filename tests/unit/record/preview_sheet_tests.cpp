/*
 * Renders whole preview sheets from small skins written to disk and checks single pixels in them.
 * Each test loads a skin, asks previewStates for the list of states, renders the sheet, and finds
 * a state's cell by its index in that list. That shared order ties labels, cells and pixel checks
 * together, so a new state in the middle shifts the indices used here. Both tests end by checking
 * that rendering left the skin as it was before.
 */
#include <gtest/gtest.h>

#include "record/render/preview_sheet.h"
#include "support/png.h"
#include "support/skin_files.h"

namespace ostrel::record {
namespace {

using testing::Rgb;

const Rgb GREY{90, 90, 90};
const Rgb RED{200, 40, 40};
const Rgb BLUE{0, 0, 255};
constexpr int WIDTH = 40;
constexpr int HEIGHT = 30;

// Without a font a label takes 4 pixels; cells are 40 x 30 at scale 1.
SDL_Point cellOrigin(int index) {
    // This height has to match what the sheet reserves for a label, because every row offset below
    // is built from it. A wrong value would move the sampled pixels into a label or a neighbouring
    // cell.
    const int label = 4;
    const int top = PREVIEW_GAP + label + PREVIEW_GAP;
    return {PREVIEW_GAP + (index % PREVIEW_COLUMNS) * (WIDTH + PREVIEW_GAP),
            top + (index / PREVIEW_COLUMNS) * (HEIGHT + label + PREVIEW_GAP)};
}

// A GameCube skin with button "a" (red, 10 x 10 at 5,5) and a stick (blue,
// 4 x 4 at 18,13, 8 pixels of travel): each state's cell shows exactly what
// the window would draw for it, in sheet order.
TEST(PreviewSheet, EachCellShowsItsState) {
    testing::ProgramDir program;
    program.writeSkinPng("cube/bg.png", WIDTH, HEIGHT, GREY);
    program.writeSkinPng("cube/a.png", 10, 10, RED);
    program.writeSkinPng("cube/stick.png", 4, 4, BLUE);
    const std::string path = program.writeSkinXml(
        "cube",
        "<background name=\"main\" image=\"bg.png\"/>\n"
        "<button name=\"a\" image=\"a.png\" x=\"5\" y=\"5\"/>\n"
        "<stick image=\"stick.png\" xname=\"lstick_x\" yname=\"lstick_y\" x=\"18\" y=\"13\" "
        "xrange=\"8\" yrange=\"8\"/>",
        "gamecube");
    skin::Skin skin(path, program.path().string(), ostrel::common::standardOutput(false));
    ASSERT_TRUE(skin.success);

    const std::vector<PreviewState> states = previewStates(skin);
    // Released comes first, then every button pressed, then the stick's states from index 2 on:
    // centred at 2, up at 3, right at 5 and left at 9.
    ASSERT_EQ(states.size(), 11u);
    EXPECT_EQ(states[1].label, "every button pressed");
    EXPECT_EQ(states[3].label, "stick lstick_x/lstick_y up");

    display::DisplaySettings settings;
    const common::SurfacePtr sheet =
        renderPreviewSheet(skin, {&skin.backgrounds[0]}, settings, 1.0, nullptr);
    ASSERT_TRUE(sheet);
    const auto at = [&](int cell, int x, int y) {
        const SDL_Point origin = cellOrigin(cell);
        return testing::pixel(sheet.get(), origin.x + x, origin.y + y);
    };
    // The point 10,10 lies inside button "a", which covers 5 to 14 both ways, so grey here means
    // the button was not drawn.
    EXPECT_EQ(at(0, 10, 10), GREY) << "released";
    EXPECT_EQ(at(1, 10, 10), RED) << "every button pressed";
    EXPECT_EQ(at(2, 20, 15), BLUE) << "stick centred";
    // Centred, the stick covers x 18 to 21 and y 13 to 16. Moved up by 8 it covers y 5 to 8, so
    // 20,8 turns blue and 20,15 goes back to grey. Right gives x 26 to 29 and left gives x 10 to
    // 13.
    EXPECT_EQ(at(3, 20, 8), BLUE) << "stick up";
    EXPECT_EQ(at(3, 20, 15), GREY);
    EXPECT_EQ(at(5, 27, 15), BLUE) << "stick right";
    EXPECT_EQ(at(9, 12, 15), BLUE) << "stick left";
    EXPECT_EQ(skin.buttons[0].state, skin::ButtonState::released) << "the skin is left released";
}

// A skin with a history and a trail gets a cell of made-up play: the rows
// and the line drawn there and nowhere else, and a skin left empty after.
TEST(PreviewSheet, TheHistoryAndTrailShowSampleContentInACellOfTheirOwn) {
    testing::ProgramDir program;
    program.writeSkinPng("cube/bg.png", WIDTH, HEIGHT, GREY);
    const std::string path = program.writeSkinXml(
        "cube",
        "<background name=\"main\" image=\"bg.png\"/>\n"
        "<history x=\"0\" y=\"0\" width=\"20\" height=\"30\" size=\"6\" font=\"DejaVu Sans\" "
        "color=\"white\"/>\n"
        "<trail xname=\"lstick_x\" yname=\"lstick_y\" x=\"20\" y=\"0\" width=\"20\" "
        "height=\"30\" color=\"white\"/>",
        "gamecube");
    skin::Skin skin(path, program.path().string(), ostrel::common::standardOutput(false));
    ASSERT_TRUE(skin.success);
    const std::vector<PreviewState> states = previewStates(skin);
    // With no button and no stick in the skin, just the released state and the sample state
    // remain.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].label, "history, readouts and trails at samples");

    display::DisplaySettings settings;
    const common::SurfacePtr sheet =
        renderPreviewSheet(skin, {&skin.backgrounds[0]}, settings, 1.0, nullptr);
    ASSERT_TRUE(sheet);
    // Counts the pixels of a cell from column left up to, but not including, right. The grey
    // background has red 90 and the drawing is white, so a threshold of 150 separates them.
    const auto litIn = [&](int cell, int left, int right) {
        const SDL_Point origin = cellOrigin(cell);
        int lit = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = left; x < right; ++x) {
                lit += testing::pixel(sheet.get(), origin.x + x, origin.y + y).r > 150 ? 1 : 0;
            }
        }
        return lit;
    };
    EXPECT_EQ(litIn(0, 0, WIDTH), 0) << "released: nothing to show";
    // The history takes columns 0 to 19 and the trail 20 to 39, so each half proves one of them.
    // The count is a lower bound because the exact pixels of text depend on the font.
    EXPECT_GT(litIn(1, 0, 20), 10) << "history rows";
    EXPECT_GT(litIn(1, 20, WIDTH), 10) << "the trail";
    EXPECT_TRUE(skin.input_rows.rows().empty());
}

}  // namespace
}  // namespace ostrel::record
