#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/console.h"
#include "display/display_window.h"
#include "display/frame_loop.h"
#include "display_fixtures.h"
#include "link/serial_link.h"
#include "unit/link/link_fixtures.h"

namespace ostrel::display::fixtures {

inline constexpr ostrel::testing::Rgb BACKDROP{10, 20, 30};  // all of bg.png
inline constexpr ostrel::testing::Rgb GREEN{0, 255, 0};      // all of a.png

// A display window on a real pseudo-terminal adapter at a path the test can
// unplug, under SDL's offscreen driver. The skin folder holds a 400 x 300
// "bg.png" and a 20 x 20 "a.png"; the test writes the skin.xml that uses
// them, puts the skin in `skin`, and opens the window with its own hooks.
class AdapterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        resources.install();
        ostrel::testing::writeSolidPng(files.image("bg.png"), 400, 300, BACKDROP);
        ostrel::testing::writeSolidPng(files.image("a.png"), 20, 20, GREEN);
    }
    void TearDown() override {
        phase.reset();
        graphics.reset();
    }

    // A new adapter at the same path, and the link's port open on it.
    void connectAdapter() {
        link.ser.reset();  // the library locks the device name while open
        link.device_name = adapter_dir.file("adapter");
        adapter.emplace(link.device_name);
        auto opened = link::openPort(link.device_name);
        ASSERT_TRUE(opened.value) << opened.error;
        link.ser = std::move(opened.value);
    }
    // Opens the window on the skin's first background.
    void openWindow(FrameLoopHooks hooks) {
        hooks.resources = resources.files();
        ASSERT_TRUE(graphics.emplace(hooks.output).ok());
        phase.emplace(link, settings, *skin, skin->backgrounds.at(0), std::move(hooks));
        ASSERT_TRUE(openDisplayWindow(*phase));
    }
    // An output whose lines the test reads in `printed`.
    common::Output printedOutput(bool debug_lines) {
        return common::Output([this](std::string_view line) { printed.emplace_back(line); },
                              debug_lines);
    }
    ostrel::testing::Rgb shown(int x, int y) const {
        return ostrel::testing::pixel(phase->state.gameDisplay, x, y);
    }

    Resources resources;
    SkinFiles files;
    ostrel::testing::TempDir adapter_dir;
    std::optional<link::fixtures::TestAdapter> adapter;
    std::unique_ptr<skin::Skin> skin;
    link::LinkState link;
    DisplaySettings settings;
    std::optional<GraphicsLayer> graphics;
    std::optional<DisplayPhase> phase;
    std::vector<std::string> printed;  // the loop's console lines
};

}  // namespace ostrel::display::fixtures
