/*
 * Drives the display window from end to end, with a skin on disk, a serial port opened on a
 * pseudo-terminal and events pushed into SDL's queue. open() brings up graphics, the phase and the
 * window; frame() advances a clock the test owns and runs one pass of the loop. The tests then
 * read pixels, the caption and the phase's state. The last test goes through runDisplayPhase
 * instead and checks its status and what it has shut down on return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/paths.h"
#include "common/version.h"
#include "display/display_window.h"
#include "display/frame_loop.h"
#include "display/right_click_menu.h"
#include "display_fixtures.h"
#include "link/serial_link.h"
#include "support/pseudo_terminal.h"
#include "support/recorded_output.h"
#include "support/temp_dir.h"

namespace ostrel::display {
namespace {

using ostrel::testing::Rgb;

const Rgb IMAGE{10, 20, 30};
const Rgb GREEN{0, 255, 0};

// A 400 x 300 NES skin with button "a" at (100, 100) and a counter for it,
// on a pseudo-terminal, under SDL's offscreen video driver.
class DisplayWindowTest : public ::testing::Test {
protected:
    // The window is not opened here, so that a test can first install the resource files or spoil
    // them.
    void SetUp() override {
        testing::writeSolidPng(files.image("bg.png"), 400, 300, IMAGE);
        testing::writeSolidPng(files.image("a.png"), 20, 20, GREEN);
        skin = files.load("nes",
                          "<background name=\"main\" image=\"bg.png\" color=\"#ff00ff\"/>\n"
                          "<button image=\"a.png\" name=\"a\" x=\"100\" y=\"100\"/>\n"
                          "<counter name=\"a\" x=\"300\" y=\"10\"/>");
        ASSERT_FALSE(adapter.path().empty());
        link.device_name = adapter.path();
        auto opened = link::openPort(link.device_name);
        ASSERT_TRUE(opened.value) << opened.error;
        // The port moves into the link, which owns it from here on.
        link.ser = std::move(opened.value);
    }
    // Opens the window with the resources as they stand.
    void open() {
        // Graphics must be up before the phase opens its window; TearDown undoes the two in
        // reverse.
        ASSERT_TRUE(graphics.emplace(printed.output()).ok());
        FrameLoopHooks hooks(printed.output());
        hooks.resources = resources.files();
        // The hook captures the fixture and reads now_us on each call, so time stands still for
        // the loop until frame() moves it.
        hooks.clock = [this] { return now_us; };
        phase.emplace(link, settings, *skin, skin->backgrounds.at(0), std::move(hooks));
        ASSERT_TRUE(openDisplayWindow(*phase));
    }
    // One wake of the loop a frame after the previous one.
    void frame() {
        now_us += FRAME_US;
        runFrame(*phase);
    }
    // The phase holds the window and so goes before the graphics layer. Resetting an empty
    // optional does nothing, which covers a test that failed before open().
    void TearDown() override {
        phase.reset();
        graphics.reset();
    }
    // Fetches the surface from the state on each call, since a resize can give the window a new
    // one.
    Rgb shown(int x, int y) const { return testing::pixel(phase->state.gameDisplay, x, y); }
    std::string caption() const { return SDL_GetWindowTitle(phase->window.get()); }
    // SDL_PushEvent takes a non-const pointer but copies the event into its queue, so a temporary
    // will do. It returns 1 when the event was queued and 0 when a filter dropped it.
    static void push(const SDL_Event& event) {
        ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1);
    }
    static SDL_Event mouseDown(int x, int y, int button) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.x = x;
        event.button.y = y;
        event.button.button = static_cast<Uint8>(button);
        return event;
    }

    testing::RecordedOutput printed;  // what the window said
    fixtures::Resources resources;
    fixtures::SkinFiles files;
    std::unique_ptr<skin::Skin> skin;
    testing::PseudoTerminal adapter;  // the test plays the adapter
    link::LinkState link;
    DisplaySettings settings;
    // Optional, so that open() decides when these two are built and TearDown in what order they
    // go.
    std::optional<GraphicsLayer> graphics;
    std::optional<DisplayPhase> phase;
    Micros now_us = 1'000'000;
};

TEST_F(DisplayWindowTest, OpensAtBackgroundSizeAndShowsSkinAtRest) {
    resources.install();
    open();
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(caption(), common::windowTitle(adapter.path() + " (400x300)"));
    int width = 0, height = 0;
    SDL_GetWindowSize(phase->window.get(), &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_TRUE(SDL_GetWindowFlags(phase->window.get()) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(phase->state.menu_font);
    EXPECT_TRUE(phase->state.font);

    // Set outright, so that the pixel inside the button's place shows the background whatever
    // state the skin loaded with.
    skin->buttons.at(0).state = skin::ButtonState::released;
    frame();
    EXPECT_EQ(shown(110, 110), IMAGE);
    EXPECT_EQ(shown(399, 299), IMAGE);
    EXPECT_FALSE(phase->closed);
}

TEST_F(DisplayWindowTest, PacketFromTheAdapterLightsItsButton) {
    resources.install();
    open();
    frame();
    // The packet is eight bytes between newlines, the first for button "a". The zero bytes come
    // from the count constructor because a string literal would end at the first of them.
    adapter.send("\n1" + std::string(7, '\0') + "\n");
    // The pseudo-terminal hands bytes over asynchronously: give it frames.
    for (int wake = 0; wake < 200 && !(shown(110, 110) == GREEN); ++wake) {
        waitForWork(*phase);
        frame();
    }
    // The loop also ends after 200 wakes without a packet, and this check tells the two endings
    // apart.
    EXPECT_EQ(shown(110, 110), GREEN);
    // One packet counts as one press, however many frames ran while waiting.
    EXPECT_EQ(skin->counters.at(0).value, 1);
}

TEST_F(DisplayWindowTest, ResizeSetsCaptionAndRepaintsAtOnce) {
    resources.install();
    open();
    frame();
    SDL_SetWindowSize(phase->window.get(), 800, 600);
    frame();
    EXPECT_EQ(caption(), common::windowTitle(adapter.path() + " (800x600)"));
    EXPECT_EQ(phase->state.window_width, 800);
    EXPECT_EQ(phase->state.window_height, 600);
    ASSERT_EQ(phase->state.gameDisplay->w, 800);
    EXPECT_EQ(shown(799, 599), IMAGE);

    // The scale is the smaller of 800 / 400 and 300 / 300, so the picture stays 400 x 300. Column
    // 399 is its last, and from column 400 the background's colour shows.
    SDL_SetWindowSize(phase->window.get(), 800, 300);
    frame();
    EXPECT_EQ(shown(399, 299), IMAGE);
    EXPECT_EQ(shown(400, 0), (Rgb{255, 0, 255}));
}

TEST_F(DisplayWindowTest, QuitFinishesTheFrameWithLaterEvents) {
    resources.install();
    open();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Queued behind the quit, so it is handled only if the frame goes on through the queue after
    // closing.
    push(mouseDown(50, 50, RIGHT_BUTTON));
    frame();
    EXPECT_TRUE(phase->closed);
    EXPECT_TRUE(phase->state.rcm_open);
    EXPECT_EQ(shown(50, 50), (Rgb{160, 160, 160})) << "the frame's draw ran";
}

TEST_F(DisplayWindowTest, RightThenLeftClickInOneFrameResetsCounters) {
    resources.install();
    open();
    frame();
    skin->counters.at(0).value = 5;
    // The first click opens the menu at (50, 50) and the second lands on its entry that resets the
    // counters. No frame is drawn between them, so the left click has to see the menu state the
    // right click just set.
    push(mouseDown(50, 50, RIGHT_BUTTON));
    push(mouseDown(60, 60, LEFT_BUTTON));
    frame();
    EXPECT_EQ(skin->counters.at(0).value, 0);
    EXPECT_FALSE(phase->state.rcm_open);
}

TEST_F(DisplayWindowTest, MissingResourcesWarnAndTheWindowStillOpens) {
    // The two resources fail differently: the icon exists but cannot be decoded, and the font file
    // is absent.
    resources.write("icon.png", "not a picture");
    open();
    const std::string out = printed.text();
    // Matched up to the opening parenthesis, so the reason that follows may be worded in any way.
    EXPECT_NE(out.find("Warning - Unable to load icon: " + resources.file("icon.png") + " ("),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Warning - Unable to load font: " + resources.file("font.ttf") + " ("),
              std::string::npos)
        << out;
    EXPECT_FALSE(phase->state.menu_font);
    EXPECT_FALSE(phase->state.font);

    // Text that needs the font is left out, nothing else.
    adapter.send("\nMenu\r\n> item\r\n");
    push(mouseDown(50, 50, RIGHT_BUTTON));
    for (int wake = 0; wake < 200 && !phase->loop.overlay; ++wake) {
        waitForWork(*phase);
        frame();
    }
    // One more frame, so that the overlay noticed in the loop is certain to have been painted.
    frame();
    EXPECT_TRUE(phase->state.rcm_open);
    // The background would give (10, 20, 30) here; black shows that the overlay's box is painted
    // even without a font for its text.
    EXPECT_EQ(shown(5, 5), (Rgb{0, 0, 0}));
}

// Uses no fixture, because runDisplayPhase brings graphics up and down by itself.
TEST(DisplayPhaseRun, QuitEndsWithStatusZeroAndClosesThePort) {
    fixtures::Resources resources;
    resources.install();
    fixtures::SkinFiles files;
    testing::writeSolidPng(files.image("bg.png"), 64, 48, IMAGE);
    auto skin = files.load("nes", "<background name=\"main\" image=\"bg.png\"/>");
    testing::PseudoTerminal adapter;  // the test plays the adapter
    link::LinkState link;
    link.device_name = adapter.path();
    link.ser = link::openPort(link.device_name).value;
    ASSERT_TRUE(link.ser);

    // The quit request waits in SDL's queue for the first frame.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL counts initialisations per subsystem, so the queue started above keeps this event when
    // the phase initialises SDL again.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    const DisplaySettings settings;
    const testing::RecordedOutput printed;
    FrameLoopHooks hooks(printed.output());
    hooks.resources = resources.files();
    EXPECT_EQ(runDisplayPhase(link, settings, *skin, skin->backgrounds.at(0), std::move(hooks)), 0);
    EXPECT_FALSE(link.ser);
    // SDL_WasInit returns the mask of running subsystems among those asked for, so 0 means video
    // was shut down.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
}  // namespace ostrel::display
