#pragma once

#include <QSize>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "config/settings.h"
#include "skin/discovery.h"

namespace ostrel::launcher {

class SelectionList;

// What the skin and background lists hold: every skin found, those of the
// chosen controller in listing order (bundled first), and the chosen skin's
// backgrounds. The lists are widgets the window places; this fills them and
// says which skin and background their rows stand for.
class SkinLists {
public:
    // The skins live in `skins`, the hand-over's list, so that the display
    // phase gets them.
    explicit SkinLists(std::vector<std::unique_ptr<skin::Skin>>& skins) : skins_(skins) {}

    // Finds the skins below each root's "skins" folder. An empty result would
    // leave the user guessing: the console and the empty list say which
    // folders were searched.
    void load(const std::vector<std::string>& skin_roots, const common::Output& output);
    const std::vector<skin::FailedSkin>& failed() const { return failed_skins_; }

    // Makes the two list widgets, to be placed by the window.
    void createLists(int width_chars, int height_lines);
    SelectionList* skinList() const { return skin_list_; }
    SelectionList* backgroundList() const { return background_list_; }

    // Lists the skins of the controller labelled `label` and selects the first.
    void listSkinsOf(const QString& label);
    // Lists the selected skin's backgrounds, none selected.
    void listBackgrounds();

    skin::Skin* selectedSkin() const;
    const skin::Background* selectedBackground() const;

    // Selects the saved skin, or on a first start one whose window fits on
    // `screen`; false when no row was selected.
    bool restoreSkin(const config::Settings& saved, QSize screen);
    // Selects the saved background of the selected skin; false when none.
    bool restoreBackground(const config::Settings& saved);

private:
    std::vector<std::unique_ptr<skin::Skin>>& skins_;
    std::vector<std::size_t> listed_skin_indices_;  // skin list row -> index in skins
    std::vector<std::size_t> skin_folder_of_;       // index in skins -> its skins folder
    std::string no_skins_message_;                  // empty when skins were found
    std::vector<skin::FailedSkin> failed_skins_;    // found, but not loaded
    SelectionList* skin_list_ = nullptr;
    SelectionList* background_list_ = nullptr;
};

}  // namespace ostrel::launcher
