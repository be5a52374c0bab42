/*
 * Reloads the shown skin after its files change, and moves the running state over to the new one.
 * SkinReloader watches the skin's files; a change sets a due time, and reload clears it, loads a
 * second skin beside the shown one and renews the watch. A load that fails returns a problem text
 * and no skin, so the shown skin can stay. carryCounters and carryInputs then copy counts and
 * recent inputs across, and keep takes ownership of the new skin.
 */
#include "skin_reload.h"

#include <filesystem>
#include <map>

namespace ostrel::display {

namespace {

namespace fs = std::filesystem;

constexpr const char* SKIN_FILE = "skin.xml";

// Removes one leading severity word, since the text is shown behind the file and line instead.
std::string withoutSeverity(const std::string& message) {
    for (const std::string prefix : {"Warning - ", "Error - "}) {
        if (message.starts_with(prefix)) return message.substr(prefix.size());
    }
    return message;
}

// "skin.xml line 12: button "a": its image is missing or cannot be loaded".
std::string problemText(const skin::Diagnostic& diagnostic) {
    std::string text = fs::path(diagnostic.file).filename().string();
    if (diagnostic.line > 0) text += " line " + std::to_string(diagnostic.line);
    text += ": ";
    if (!diagnostic.element.empty()) text += diagnostic.element + ": ";
    return text + withoutSeverity(diagnostic.message);
}

// The pointer leads into the skin's own vector, so it is valid as long as that skin lives and its
// backgrounds are not changed.
const skin::Background* backgroundNamed(const skin::Skin& skin, const std::string& name) {
    for (const skin::Background& background : skin.backgrounds) {
        if (background.name == name) return &background;
    }
    return nullptr;
}

}  // namespace

// `current` is not modified. A returned skin may come with a problem too, when an element had a
// fault but the skin is still usable.
ReloadedSkin loadSkinAgain(const skin::Skin& current, const std::string& background_name,
                           skin::FontCache& fonts) {
    ReloadedSkin result;
    // An element's warning and its leaving out are one problem; the first
    // said is the one shown.
    const skin::DiagnosticSink first_problem = [&result](const skin::Diagnostic& diagnostic) {
        if (diagnostic.kind == skin::Diagnostic::Kind::ignored || !result.problem.empty()) return;
        result.problem = problemText(diagnostic);
    };
    auto loaded = std::make_unique<skin::Skin>(current.dir + "/" + SKIN_FILE, std::string(), fonts,
                                               first_problem);
    if (!loaded->success) {
        // Stands in when loading failed without a reported problem; a more exact message from the
        // sink is kept.
        if (result.problem.empty()) result.problem = std::string(SKIN_FILE) + ": not a usable skin";
        return result;
    }
    // Points into the skin that is moved into the result below. Moving the unique_ptr leaves the
    // skin object where it is, so the pointer stays good.
    result.background = backgroundNamed(*loaded, background_name);
    if (!result.background) {
        if (result.problem.empty()) {
            result.problem =
                std::string(SKIN_FILE) + ": no usable background \"" + background_name + "\"";
        }
        return result;
    }
    loaded->rel_dir = current.rel_dir;
    result.skin = std::move(loaded);
    return result;
}

// Matches counters by name; of several with one name in `from`, the first counts. Counters without
// a match keep the values they were loaded with.
void carryCounters(const skin::Skin& from, skin::Skin& to) {
    std::map<std::string, const skin::Counter*> by_name;
    for (const skin::Counter& counter : from.counters) by_name.emplace(counter.name, &counter);
    for (skin::Counter& counter : to.counters) {
        const auto found = by_name.find(counter.name);
        if (found == by_name.end()) continue;
        // Whether the button is held is carried too, so that the held
        // button, applied to the new skin, is not counted a second time.
        counter.value = found->second->value;
        counter.pressed = found->second->pressed;
        counter.pressed_analog = found->second->pressed_analog;
    }
}

// A trail takes over the path of the first old trail with the same two axes, even if its place or
// size changed.
void carryInputs(const skin::Skin& from, skin::Skin& to) {
    to.input_rows = from.input_rows;
    for (skin::Trail& trail : to.trails) {
        for (const skin::Trail& old : from.trails) {
            if (old.xname != trail.xname || old.yname != trail.yname) continue;
            trail.path.carryFrom(old.path);
            // The new trail's surface does not show the carried path yet; this makes
            // prepareLiveElements paint it.
            trail.drawn = false;
            break;
        }
    }
}

std::vector<std::string> skinFilesOf(const skin::Skin& skin) {
    std::vector<std::string> files{skin.dir + "/" + SKIN_FILE};
    const auto add = [&files](const auto& elements) {
        for (const auto& element : elements) files.push_back(element.image);
    };
    add(skin.backgrounds);
    add(skin.details);
    add(skin.buttons);
    add(skin.rangebuttons);
    add(skin.sticks);
    add(skin.analogs);
    return files;
}

// The window follows the background when it had exactly the old background's size. From 640 x 480
// to 800 x 600, a 640 x 480 window becomes 800 x 600, while one resized to 700 x 500 stays.
WindowSize sizeAfterReload(WindowSize window, const skin::Background& before,
                           const skin::Background& after) {
    if (window == WindowSize{before.width, before.height}) return {after.width, after.height};
    return window;
}

SkinReloader::SkinReloader(const skin::Skin& shown) {
    watch_.watchFiles(skinFilesOf(shown));
}

// Each new change moves the due time back, so a burst of saves leads to one reload,
// RELOAD_SETTLE_US after the last change was seen.
void SkinReloader::takeChanges(link::Micros now_us) {
    if (watch_.takeChanges()) due_us_ = now_us + RELOAD_SETTLE_US;
}

ReloadedSkin SkinReloader::reload(const skin::Skin& shown, const std::string& background_name) {
    // Cleared whether or not the load succeeds, so a broken save is not loaded over and over; the
    // next change sets it again.
    due_us_.reset();
    ReloadedSkin result = loadSkinAgain(shown, background_name, fonts_);
    // A broken save leaves the shown skin's files watched, its skin.xml
    // among them, so the next save is seen.
    watch_.watchFiles(skinFilesOf(result.skin ? *result.skin : shown));
    return result;
}

// Destroys the skin kept before, so by now nothing may point into that one, display items and its
// background included.
void SkinReloader::keep(std::unique_ptr<skin::Skin> shown) {
    kept_ = std::move(shown);
}

}  // namespace ostrel::display
