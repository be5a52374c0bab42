/*
 * Settles which skin and background to draw a recording with, from the options, the saved settings
 * and the console the recording came from. The skin is chosen first, either from the named folder
 * or from those discovered, and the background is then looked up within it. Failures are not
 * printed on the way but left as text in the result, which reportChoice prints later. The result
 * owns the loaded skins, so it must live as long as its two pointers are used.
 */
#include "recording_skin.h"

#include <iterator>

#include "common/game_console/game_console.h"
#include "launcher/restore/restore.h"
#include "skin/discovery.h"

namespace ostrel::app {

namespace {

// A console name that is not known matches no skin, while an empty one matches all of them.
bool fitsConsole(const skin::Skin& skin, const std::string& console) {
    if (console.empty()) return true;
    const common::ConsoleInfo* named = common::consoleNamed(console);
    return named && named->console == skin.console;
}

std::string backgroundNames(const skin::Skin& skin) {
    std::string names;
    for (const skin::Background& background : skin.backgrounds) {
        // Each name gets its own quotes: a and b give "a", "b".
        names += (names.empty() ? "\"" : ", \"") + background.name + "\"";
    }
    return names.empty() ? "none" : names;
}

void loadNamedSkin(RecordingSkin& chosen, const std::string& skin_dir, const std::string& console,
                   const std::string& program_dir, const common::Output& output) {
    auto loaded = std::make_unique<skin::Skin>(skin_dir + "/skin.xml", program_dir, output);
    if (!loaded->success) {
        chosen.error = "No usable skin.xml in " + skin_dir;
        return;
    }
    if (!fitsConsole(*loaded, console)) {
        chosen.error = "The skin in " + skin_dir + " is for " +
                       std::string(common::consoleInfo(loaded->console).name) +
                       ", the recording is from a " + console + " controller";
        return;
    }
    // The address is taken before the move, which leaves `loaded` null. It stays good afterwards,
    // because moving the unique_ptr, or the whole result, does not move the skin itself.
    chosen.skin = loaded.get();
    chosen.skins.push_back(std::move(loaded));
}

// The saved skin, or the first that fits the console; says so when the
// saved skin is passed over.
void findSavedSkin(RecordingSkin& chosen, const std::string& console, const config::Settings& saved,
                   const std::vector<std::string>& skin_roots, const common::Output& output) {
    chosen.skins = skin::discoverSkinsIn(skin_roots, output);
    // Built in the same order as chosen.skins, so the row found in this list is also the index
    // there.
    std::vector<const skin::Skin*> rows;
    for (const auto& skin : chosen.skins) rows.push_back(skin.get());
    const auto saved_row = launcher::findSkinRow(rows, saved);
    if (saved_row && fitsConsole(*chosen.skins[*saved_row], console)) {
        chosen.skin = chosen.skins[*saved_row].get();
        return;
    }
    // The first match wins, so the order in which the skins were discovered decides.
    for (const auto& skin : chosen.skins) {
        if (!fitsConsole(*skin, console)) continue;
        chosen.skin = skin.get();
        // The note does more than inform: chooseRecordingSkin takes an empty one to mean that the
        // saved skin is in use.
        chosen.note = "Drawing with the skin \"" + skin->name + "\" (" + skin->rel_dir + "): " +
                      (saved_row ? "the saved skin is not for " + console : "no skin is saved");
        return;
    }
    chosen.error = "No skin for " + console + " was found; name one with --skin DIR";
}

void chooseBackground(RecordingSkin& chosen, const std::string& background_name,
                      const config::Settings& saved, bool saved_skin) {
    std::vector<skin::Background>& backgrounds = chosen.skin->backgrounds;
    if (!background_name.empty()) {
        for (skin::Background& background : backgrounds) {
            // The search does not stop at a match, so of two backgrounds with the same name the
            // last is taken.
            if (background.name == background_name) chosen.background = &background;
        }
        if (!chosen.background) {
            chosen.error = "The skin has no background \"" + background_name + "\" (it has " +
                           backgroundNames(*chosen.skin) + ")";
        }
        return;
    }
    if (backgrounds.empty()) {
        chosen.error = "The skin \"" + chosen.skin->name + "\" has no usable background";
        return;
    }
    // The saved background is looked up only in the saved skin. Otherwise, or when it is not
    // found, row 0 is used, which exists because an empty list was turned away above.
    const auto row = saved_skin ? launcher::findBackgroundRow(backgrounds, saved) : std::nullopt;
    chosen.background = &backgrounds[static_cast<std::size_t>(row.value_or(0))];
}

}  // namespace

RecordingSkin chooseRecordingSkin(const std::string& skin_dir, const std::string& background_name,
                                  const std::string& console, const config::Settings& saved,
                                  const std::vector<std::string>& skin_roots,
                                  const common::Output& output) {
    RecordingSkin chosen;
    if (!skin_dir.empty()) {
        const std::string program_dir = skin_roots.empty() ? "" : skin_roots.front();
        loadNamedSkin(chosen, skin_dir, console, program_dir, output);
    } else {
        findSavedSkin(chosen, console, saved, skin_roots, output);
    }
    if (!chosen.skin) return chosen;
    // The skin is the saved one only when no folder was named and no note was left by falling back
    // to another.
    chooseBackground(chosen, background_name, saved, skin_dir.empty() && chosen.note.empty());
    // Clears both pointers when the background failed, so that callers need to test only the skin;
    // the loaded skins stay in the result.
    if (!chosen.error.empty()) {
        chosen.skin = nullptr;
        chosen.background = nullptr;
    }
    return chosen;
}

bool reportChoice(const RecordingSkin& chosen, const common::Output& output) {
    if (!chosen.skin) {
        output.print("Error - " + chosen.error);
        return false;
    }
    if (!chosen.note.empty()) output.print(chosen.note);
    return true;
}

}  // namespace ostrel::app
