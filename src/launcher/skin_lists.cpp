/*
 * Fills the launcher's skin and background lists and turns their selected rows back into skins and
 * backgrounds. A skin row is looked up in listed_skin_indices_, which gives an index into skins_;
 * a background row is itself the index into the selected skin's backgrounds. load() must run
 * before createLists(), which copies the empty-list text, and createLists() before any method that
 * touches a list. The skin is selected and its backgrounds listed before restoreBackground(),
 * which picks a row for that skin.
 */
#include "skin_lists.h"

#include "common/game_console/game_console.h"
#include "config/selection_keys.h"
#include "launcher/restore/restore.h"
#include "selection_list.h"
#include "skin_order.h"

namespace ostrel::launcher {

namespace {

// The separator goes in only once the result has text: "a" and "b" with " or " give "a or b".
std::string joined(const std::vector<std::string>& texts, const std::string& separator) {
    std::string all;
    for (const std::string& text : texts) all += (all.empty() ? "" : separator) + text;
    return all;
}

}  // namespace

void SkinLists::load(const std::vector<std::string>& skin_roots, const common::Output& output) {
    skins_ = skin::discoverSkinsIn(skin_roots, output, failed_skins_);
    for (const auto& skin : skins_) {
        // Pushed in the order of skins_, so one index serves both; 0 sorts bundled skins ahead of
        // all others.
        skin_folder_of_.push_back(skin->folder == skin::SkinFolder::bundled ? 0 : 1);
    }
    if (!skins_.empty()) return;
    std::vector<std::string> folders;
    folders.reserve(skin_roots.size());
    for (const std::string& root : skin_roots) folders.push_back(root + "/skins");
    no_skins_message_ = "No skins found in " + joined(folders, " or ");
    output.print("WARNING: " + no_skins_message_);
}

void SkinLists::createLists(int width_chars, int height_lines) {
    skin_list_ = new SelectionList(width_chars, height_lines);
    background_list_ = new SelectionList(width_chars, height_lines);
    skin_list_->setObjectName("skins_listbox");
    background_list_->setObjectName("backgrounds_listbox");
    skin_list_->setPlaceholderText(QString::fromStdString(no_skins_message_));
}

void SkinLists::listSkinsOf(const QString& label) {
    listed_skin_indices_.clear();
    skin_list_->clear();
    background_list_->clear();
    // A label that names no console leaves this empty, and the loop below then lists nothing.
    const auto console = common::consoleNamed(label.toLower().toStdString());
    std::vector<const skin::Skin*> skins;
    for (const auto& skin : skins_) skins.push_back(skin.get());
    // All skins are ordered before the filter, so i indexes skins_ and skin_folder_of_ directly.
    for (const std::size_t i : listingOrder(skins, skin_folder_of_)) {
        if (!console || skins_[i]->console != console->console) continue;
        skin_list_->addItem(QString::fromStdString(skins_[i]->name));
        // Kept in step with addItem(), as selectedSkin() depends on entry n belonging to row n.
        listed_skin_indices_.push_back(i);
    }
    // With no skins at all, the text naming the searched folders stays.
    if (!skins_.empty()) {
        const QString none = "No skins for " + label;
        skin_list_->setPlaceholderText(listed_skin_indices_.empty() ? none : QString());
    }
    skin_list_->selectOnly(0);
}

void SkinLists::listBackgrounds() {
    background_list_->clear();
    const skin::Skin* skin = selectedSkin();
    if (!skin) return;
    for (const skin::Background& background : skin->backgrounds) {
        background_list_->addItem(QString::fromStdString(background.name));
    }
}

skin::Skin* SkinLists::selectedSkin() const {
    const int row = skin_list_->selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= listed_skin_indices_.size()) return nullptr;
    return skins_[listed_skin_indices_[row]].get();
}

const skin::Background* SkinLists::selectedBackground() const {
    const skin::Skin* skin = selectedSkin();
    const int row = background_list_->selectedRow();
    if (!skin || row < 0 || static_cast<std::size_t>(row) >= skin->backgrounds.size()) {
        return nullptr;
    }
    return &skin->backgrounds[row];
}

bool SkinLists::restoreSkin(const config::Settings& saved, QSize screen) {
    std::vector<const skin::Skin*> rows;
    for (const std::size_t index : listed_skin_indices_) rows.push_back(skins_[index].get());
    auto row = findSkinRow(rows, saved);
    // A first start picks a skin whose window fits on the screen.
    if (!savedText(saved, config::selection_key::SKIN) &&
        !savedText(saved, config::selection_key::SKIN_DIR)) {
        // Replaces whatever findSkinRow() gave; if nothing fits, row is empty and the current
        // selection stays.
        row = firstFittingRow(rows, screen.width(), screen.height());
    }
    if (!row) return false;
    skin_list_->selectOnly(*row);
    return true;
}

bool SkinLists::restoreBackground(const config::Settings& saved) {
    const skin::Skin* skin = selectedSkin();
    if (!skin) return false;
    const auto row = findBackgroundRow(skin->backgrounds, saved);
    if (!row) return false;
    background_list_->selectOnly(*row);
    return true;
}

}  // namespace ostrel::launcher
