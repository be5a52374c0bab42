#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folder_watch.h"
#include "link/micros.h"
#include "skin/font_lookup.h"
#include "skin/skin.h"

// Loading a skin again while it is shown, when its files are saved.
namespace ostrel::display {

// Saves come in bursts (a temporary file, a rename, several images): the
// skin is loaded once this long after the last change of a burst.
inline constexpr link::Micros RELOAD_SETTLE_US = 100'000;

// What loading the skin's files again gave.
struct ReloadedSkin {
    std::unique_ptr<skin::Skin> skin;              // null when the files make no usable skin
    const skin::Background* background = nullptr;  // in `skin`, by the shown one's name
    // The first thing the loader had to say ("skin.xml line 12: button "a":
    // ..."), or why the files make no usable skin; empty when all is well.
    std::string problem;
};

// Loads `current`'s skin.xml with the normal loader. The result keeps
// `current`'s place in the launcher's list (rel_dir). A skin whose document
// is unusable, or that no longer has a usable background named
// `background_name`, gives no skin.
ReloadedSkin loadSkinAgain(const skin::Skin& current, const std::string& background_name,
                           skin::FontCache& fonts);

// Counters keep their counts by button name; a counter of a button new to
// the skin starts at 0.
void carryCounters(const skin::Skin& from, skin::Skin& to);
// The input rows, and the path of each trail whose stick the new skin has a
// trail for, so that a save does not empty the history.
void carryInputs(const skin::Skin& from, skin::Skin& to);

// The files a skin is made of: its skin.xml and every image it uses.
std::vector<std::string> skinFilesOf(const skin::Skin& skin);

// The window size after a reload, in window pixels: the new background's
// size when the window showed the old one at its own size, else unchanged.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize sizeAfterReload(WindowSize window, const skin::Background& before,
                           const skin::Background& after);

// Watches a shown skin's files and loads it again once a burst of changes
// has settled. It owns the skins it loaded; the first one is its caller's.
class SkinReloader final {
public:
    explicit SkinReloader(const skin::Skin& shown);

    int descriptor() const { return watch_.descriptor(); }
    // Where the watch has no descriptor, it calls `wake` from its own thread.
    void wakeWith(const std::function<void()>& wake) { watch_.wakeWith(wake); }
    // Reads what the watch saw; a change moves the reload to
    // RELOAD_SETTLE_US after `now_us`.
    void takeChanges(link::Micros now_us);
    std::optional<link::Micros> dueUs() const { return due_us_; }

    // Loads the skin again (call at or after dueUs). The files watched
    // from now on are those of the skin shown afterwards.
    ReloadedSkin reload(const skin::Skin& shown, const std::string& background_name);
    // Keeps the skin now shown; the one shown before it may go.
    void keep(std::unique_ptr<skin::Skin> shown);

private:
    FolderWatch watch_;
    skin::FontCache fonts_;
    std::unique_ptr<skin::Skin> kept_;
    std::optional<link::Micros> due_us_;
};

}  // namespace ostrel::display
