/*
 * Checks the frame description that buildDisplayList fills in: item order, placement, clip,
 * visibility and text. A test writes a skin to a temporary directory, sets the state on the loaded
 * skin by hand, then calls prepareFrame followed by buildDisplayList, either through the fixture's
 * helper or directly. The last test renders such a list and compares it with a frame composed
 * straight from the skin.
 */
#include <gtest/gtest.h>

#include "display/composition.h"
#include "display/display_list.h"
#include "display_fixtures.h"

// The list is what composition draws from (the composition tests check the
// pixels); these check what it tells a page that draws it elsewhere.
namespace ostrel::display {
namespace {

using ostrel::testing::Rgb;

// SDL_Rect is a plain C struct without an equality operator, so the tests compare it field by
// field.
bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

class DisplayListTest : public ::testing::Test {
protected:
    // The images are written before loading because the skin refers to them by name. Both
    // backgrounds come ahead of the children, so index 0 is "main", and an element with
    // target="other" does not show on it.
    std::unique_ptr<skin::Skin> load(const std::string& type, const std::string& children) {
        testing::writeSolidPng(files.image("bg.png"), 120, 80, {10, 20, 30});
        testing::writeSolidPng(files.image("a.png"), 10, 10, {0, 255, 0});
        return files.load(type,
                          "<background name=\"main\" image=\"bg.png\" color=\"#ff0080\"/>\n"
                          "<background name=\"other\" image=\"bg.png\"/>\n" +
                              children);
    }
    // A counter item holds the address of the skin's own counter, so the skin has to outlive the
    // list returned here.
    DisplayList build(skin::Skin& skin, int background = 0) {
        DisplayList list;
        prepareFrame(skin, skin.backgrounds.at(background), settings);
        buildDisplayList(skin, skin.backgrounds.at(background), settings, list);
        return list;
    }

    fixtures::SkinFiles files;
    DisplaySettings settings;
};

// The document puts the detail first and the analog near the end, while the expected list runs
// background, analog, buttons, stick, detail, counter. The order therefore follows the kind of
// element, and document order decides between the two buttons.
TEST_F(DisplayListTest, EveryElementInDrawingOrderWithItsVisibility) {
    auto skin = load("gamecube",
                     "<detail image=\"a.png\" name=\"logo\" x=\"1\" y=\"2\"/>\n"
                     "<button image=\"a.png\" name=\"a\" x=\"3\" y=\"4\" width=\"20\"/>\n"
                     "<button image=\"a.png\" name=\"b\" x=\"5\" y=\"6\" target=\"other\"/>\n"
                     "<stick image=\"a.png\" xname=\"lstick_x\" yname=\"lstick_y\" x=\"50\" "
                     "y=\"50\" xrange=\"20\" yrange=\"20\"/>\n"
                     "<analog image=\"a.png\" name=\"trig_l\" x=\"70\" y=\"0\" direction=\"up\"/>\n"
                     "<counter name=\"a\" x=\"0\" y=\"60\" font=\"DejaVu Sans Mono\" "
                     "prefix=\"A \" color=\"blue\"/>");
    skin->setButtonState("a", skin::ButtonState::pressed);
    skin->sticks.at(0).xvalue = 64;
    // The analog needs a level above 0, since the loop below expects it to be visible.
    skin->analogs.at(0).value = 255;
    skin->counters.at(0).value = 7;
    const DisplayList list = build(*skin);

    EXPECT_EQ(list.width, 120);
    EXPECT_EQ(list.height, 80);
    EXPECT_EQ(list.color, (skin::Colour{255, 0, 128}));
    const std::vector<std::pair<ItemKind, std::string>> order = {
        {ItemKind::background, "main"}, {ItemKind::analog, "trig_l"},  {ItemKind::button, "a"},
        {ItemKind::button, "b"},        {ItemKind::stick, "lstick_x"}, {ItemKind::detail, "logo"},
        {ItemKind::counter, "a"}};
    // Fatal on a mismatch, because the loop indexes list.items up to order.size().
    ASSERT_EQ(list.items.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(list.items[i].kind, order[i].first) << i;
        EXPECT_EQ(*list.items[i].name, order[i].second) << i;
        // Button "b" belongs to the other background: it keeps its entry in the list but is marked
        // invisible.
        EXPECT_EQ(list.items[i].visible, order[i].second != "b") << i;
    }
    EXPECT_EQ(*list.items[2].image, files.image("a.png"));
    EXPECT_TRUE(sameRect(list.items[2].place, {3, 4, 20, 10}));    // drawn at its own width
    EXPECT_TRUE(sameRect(list.items[4].place, {60, 50, 10, 10}));  // moved by 64 x 20 / 128
    EXPECT_EQ(list.items[6].text, "A 7");
    EXPECT_EQ(list.items[6].counter, &skin->counters.at(0));
    EXPECT_EQ(list.items[6].image, nullptr);
}

// An analog's whole image has its place; the clip is the part its level uncovers.
TEST_F(DisplayListTest, AnalogClipIsTheUncoveredPart) {
    auto skin = load("gamecube",
                     "<analog image=\"a.png\" name=\"trig_l\" x=\"70\" y=\"20\" "
                     "direction=\"up\" width=\"30\" height=\"51\"/>");
    // The image is 51 rows high, so level 51 of 255 uncovers 51 x 51 / 255 = 10.2, dropped to 10
    // rows. With direction "up" these are the bottom ones, hence the top edge at 20 + 41. Level 0
    // leaves an empty clip at the lower edge, y = 71.
    const std::pair<int, SDL_Rect> cases[] = {
        {255, {70, 20, 30, 51}}, {51, {70, 20 + 41, 30, 10}}, {0, {70, 71, 30, 0}}};
    for (const auto& [value, clip] : cases) {
        skin->analogs.at(0).value = value;
        // Item 0 is the background. The item is copied because the list it comes from is a
        // temporary.
        const DisplayItem item = build(*skin).items.at(1);
        EXPECT_TRUE(sameRect(item.place, {70, 20, 30, 51})) << value;
        EXPECT_TRUE(sameRect(item.clip, clip)) << value;
        EXPECT_EQ(item.visible, value > 0) << value;
    }
}

// A list rebuilt for the next frame follows the state, and rendering it
// gives the same pixels as composing the frame at once.
TEST_F(DisplayListTest, RebuiltListRendersLikeComposeFrame) {
    auto skin = load("nes",
                     "<button image=\"a.png\" name=\"a\" x=\"3\" y=\"4\"/>\n"
                     "<counter name=\"a\" x=\"40\" y=\"40\" size=\"20\" "
                     "font=\"DejaVu Sans Mono\"/>");
    // One list serves all three rounds, so the size check below also proves that a rebuild
    // replaces the old items instead of appending to them.
    DisplayList list;
    using skin::ButtonState;
    for (ButtonState state : {ButtonState::pressed, ButtonState::released, ButtonState::pressed}) {
        skin->setButtonState("a", state);
        skin->counters.at(0).value += 11;
        prepareFrame(*skin, skin->backgrounds.at(0), settings);
        buildDisplayList(*skin, skin->backgrounds.at(0), settings, list);
        EXPECT_EQ(list.items.size(), 3u);
        EXPECT_EQ(list.items.at(1).visible, state == ButtonState::pressed);
        const common::SurfacePtr from_list = composeFrame(list);
        const common::SurfacePtr composed = composeFrame(*skin, skin->backgrounds.at(0), settings);
        ASSERT_TRUE(from_list && composed);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 120; ++x) {
                // Fatal, so that a wrong frame reports its first differing pixel and not up to
                // 9600 of them.
                ASSERT_EQ(testing::pixel(from_list.get(), x, y),
                          testing::pixel(composed.get(), x, y))
                    << x << "," << y << (state == ButtonState::pressed ? " pressed" : " released");
            }
        }
        skin->releaseLatches();  // as the frame loop does once a frame is presented
    }
}

}  // namespace
}  // namespace ostrel::display
