#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "adapter_window.h"
#include "folder_watch.h"  // the platform's, from the display module
#include "link/framing.h"

// The display window loading its skin again when an author saves it, seen
// in the window's pixels, under SDL's offscreen driver and the real clock
// (the kernel's file events cannot be faked).
namespace ostrel::display {
namespace {

namespace fs = std::filesystem;
using adapter_sim::Console;
using adapter_sim::encodePacket;
using fixtures::BACKDROP;
using fixtures::GREEN;
using ostrel::testing::Rgb;

const Rgb BLUE{0, 0, 255};

std::string skinWithButtonAt(int x) {
    return ostrel::testing::skinDocument(
        "nes",
        "<background name=\"main\" image=\"bg.png\"/>\n<button image=\"a.png\" name=\"a\" x=\"" +
            std::to_string(x) + "\" y=\"100\"/>\n<counter name=\"a\" x=\"300\" y=\"10\"/>");
}

class SkinReload : public fixtures::AdapterWindow {
protected:
    void SetUp() override {
        AdapterWindow::SetUp();
        write("skin.xml", skinWithButtonAt(100));
        skin = std::make_unique<skin::Skin>(files.dir() + "/skin.xml", "", printedOutput(false));
        ASSERT_TRUE(skin->success);
        ASSERT_NO_FATAL_FAILURE(connectAdapter());
        FrameLoopHooks hooks(printedOutput(false));
        hooks.skin_reloaded = [this](const skin::Skin&) { ++reloads; };
        ASSERT_NO_FATAL_FAILURE(openWindow(std::move(hooks)));
        runFrame(*phase);
        // Button "a" held, so that its picture shows in the window.
        adapter->send("\n" + encodePacket(Console::nes, {.pressed = {"a"}}) + "\n");
        ASSERT_TRUE(wakeUntil([&] { return shown(110, 110) == GREEN; }));
    }
    void write(const std::string& name, const std::string& text) const {
        std::FILE* file = std::fopen(files.image(name).c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // Runs the real loop until `done` holds or two seconds have passed.
    bool wakeUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < end) {
            waitForWork(*phase);
            runFrame(*phase);
        }
        return done();
    }
    // The note band along the bottom of the window is black.
    bool noteShown() const { return shown(1, phase->state.window_height - 2) == Rgb{0, 0, 0}; }
    // The button shows at x and at none of the other places the tests use.
    bool buttonMovedTo(int x) const {
        for (const int place : {100, 160, 200, 220, 280}) {
            if ((shown(place + 10, 110) == GREEN) != (place == x)) return false;
        }
        return true;
    }

    int reloads = 0;
};

// The three ways editors save, each seen in the window.
TEST_F(SkinReload, EveryWayOfSavingIsShown) {
    const std::string path = files.image("skin.xml");
    struct Save {
        const char* how;
        std::function<void(const std::string& text)> save;
    };
    const Save saves[] = {
        {"in place", [&](const std::string& text) { write("skin.xml", text); }},
        {"write and rename",
         [&](const std::string& text) {
             write(".skin.xml.tmp", text);
             fs::rename(files.image(".skin.xml.tmp"), path);
         }},
        {"delete and write again",
         [&](const std::string& text) {
             fs::remove(path);
             write("skin.xml", text);
         }},
    };
    int x = 100;
    for (const Save& save : saves) {
        SCOPED_TRACE(save.how);
        x += 60;
        save.save(skinWithButtonAt(x));
        EXPECT_TRUE(wakeUntil([&] { return buttonMovedTo(x); }));
    }
    EXPECT_EQ(reloads, 3);
}

// An image saved alone changes the picture too.
TEST_F(SkinReload, ASavedImageIsShown) {
    ostrel::testing::writeSolidPng(files.image("a.png"), 20, 20, BLUE);
    EXPECT_TRUE(wakeUntil([&] { return shown(110, 110) == BLUE; }));
}

// A broken save keeps the picture and says why; the next good save clears
// the note. Counters keep their counts across both.
TEST_F(SkinReload, ABrokenSaveKeepsThePictureAndShowsANoteUntilTheNextGoodOne) {
    ASSERT_EQ(phase->skin->counters.at(0).value, 1);
    const struct {
        const char* how;
        std::function<void()> save;
    } broken[] = {
        {"not well-formed", [&] { write("skin.xml", "<skin name=\"Test\" type=\"nes\">\n<back"); }},
        {"background gone", [&] { fs::remove(files.image("bg.png")); }},
    };
    for (const auto& save : broken) {
        SCOPED_TRACE(save.how);
        save.save();
        ASSERT_TRUE(wakeUntil([&] { return noteShown(); }));
        EXPECT_EQ(shown(110, 110), GREEN) << "the last good picture stays";
        EXPECT_FALSE(phase->loop.reload_note.empty());
        EXPECT_TRUE(phase->loop.reload_note.starts_with("skin.xml")) << phase->loop.reload_note;
        ostrel::testing::writeSolidPng(files.image("bg.png"), 400, 300, BACKDROP);
        write("skin.xml", skinWithButtonAt(160));
        ASSERT_TRUE(wakeUntil([&] { return !noteShown() && buttonMovedTo(160); }));
        EXPECT_TRUE(phase->loop.reload_note.empty());
        EXPECT_EQ(phase->skin->counters.at(0).value, 1) << "the held button is not counted again";
        write("skin.xml", skinWithButtonAt(100));
        ASSERT_TRUE(wakeUntil([&] { return buttonMovedTo(100); }));
    }
}

// A counter keeps its count by its button's name; one for a button new to
// the skin starts at 0, and one whose button is gone drops out.
TEST_F(SkinReload, CountersKeepTheirCountsByName) {
    write("skin.xml",
          ostrel::testing::skinDocument("nes",
                                        "<background name=\"main\" image=\"bg.png\"/>\n"
                                        "<button image=\"a.png\" name=\"a\" x=\"200\" y=\"100\"/>\n"
                                        "<counter name=\"b\" x=\"10\" y=\"10\"/>\n"
                                        "<counter name=\"a\" x=\"300\" y=\"10\"/>"));
    ASSERT_TRUE(wakeUntil([&] { return buttonMovedTo(200); }));
    ASSERT_EQ(phase->skin->counters.size(), 2u);
    EXPECT_EQ(phase->skin->counters[0].value, 0);
    EXPECT_EQ(phase->skin->counters[1].value, 1);
}

// A new background size is taken when the window was at the old one, and
// not when the user had resized it.
TEST_F(SkinReload, TheWindowFollowsANewBackgroundSizeOnlyFromItsOwnSize) {
    ostrel::testing::writeSolidPng(files.image("bg.png"), 500, 350, BACKDROP);
    ASSERT_TRUE(wakeUntil([&] { return phase->state.window_width == 500; }));
    EXPECT_EQ(phase->state.window_height, 350);
    setWindowSize(*phase, 450, 320);
    ostrel::testing::writeSolidPng(files.image("bg.png"), 400, 300, BACKDROP);
    ASSERT_TRUE(wakeUntil([&] { return phase->background->width == 400; }));
    EXPECT_EQ(phase->state.window_width, 450);
}

// Folder events for files the skin does not use are no reason to reload.
TEST(FolderWatch, SeesOnlyTheWatchedFiles) {
    ostrel::testing::TempDir dir;
    dir.write("skin.xml", "a");
    FolderWatch watch;
    ASSERT_TRUE(watch.ok());
    watch.watchFiles({dir.file("skin.xml"), dir.file("images/none.png")});
    dir.write("notes.txt", "b");
    EXPECT_FALSE(watch.takeChanges());
    dir.write("skin.xml", "c");
    EXPECT_TRUE(watch.takeChanges());
    watch.watchFiles({dir.file("skin.xml")});
    EXPECT_FALSE(watch.takeChanges()) << "watching again is no change";
}

}  // namespace
}  // namespace ostrel::display
