#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "config/config.h"
#include "launcher/handover.h"
#include "launcher/launcher_window.h"
#include "support/skin_files.h"
#include "support/temp_dir.h"

namespace ostrel::launcher_tests {

using launcher::LauncherOptions;
using launcher::LauncherWindow;

// What a test skin holds: backgrounds as (name, image) pairs, each image a
// small PNG written beside skin.xml, and optionally one counter.
struct TestSkin {
    std::string rel_dir;
    std::string name;
    std::string type;
    std::vector<std::pair<std::string, std::string>> backgrounds;
    bool counter = false;
};

// The lines printed to `lines` from the moment this was made, each with its
// line end, as standard output would have shown them.
class PrintedSince final {
public:
    explicit PrintedSince(const std::vector<std::string>& lines)
        : lines_(lines), from_(lines.size()) {}
    std::string text() const {
        std::string all;
        for (std::size_t i = from_; i < lines_.size(); ++i) all += lines_[i] + "\n";
        return all;
    }

private:
    const std::vector<std::string>& lines_;
    std::size_t from_;
};

// A program directory of its own with skins, config.txt and a launcher built
// on them, the way start-up builds it.
class LauncherTest : public ::testing::Test {
protected:
    void writeSkin(const TestSkin& skin) {
        std::string children;
        for (const auto& [name, image] : skin.backgrounds) {
            std::string file = image;
            std::replace(file.begin(), file.end(), '\\', '/');
            program_dir_.writeSkinPng(skin.rel_dir + "/" + file, 8, 6);
            children += "  <background name=\"" + name + "\" image=\"" + image + "\"/>\n";
        }
        if (skin.counter) children += "  <counter name=\"a\" x=\"1\" y=\"1\"/>\n";
        program_dir_.writeSkinXml(skin.rel_dir, children, skin.type, skin.name);
    }

    // A settings file in a directory that does not exist: reads give the
    // defaults, and every save fails.
    void useUnwritableConfig() {
        cfg_ = config::Config(program_dir_.file("missing/config.txt"), config::programDefaults());
    }

    void writeConfig(const std::string& content) { program_dir_.write("config.txt", content); }
    std::string configText() const { return testing::readFile(configPath()); }
    std::string configPath() const { return program_dir_.file("config.txt"); }

    std::string browser_source_url_;                             // given to the next build()
    bool debug_lines_ = false;                                   // given to the next build()
    launcher::ProfileOptions profiles_;                          // given to the next build()
    std::string port_claims_folder_;                             // given to the next build()
    common::ResourceFiles resources_ = common::besideProgram();  // given to the next build()

    LauncherWindow& build(std::vector<std::string> extra_ports = {}, bool go = false) {
        LauncherOptions options;
        options.skin_roots = {program_dir_.path().string()};
        options.skin_roots.insert(options.skin_roots.end(), more_skin_roots_.begin(),
                                  more_skin_roots_.end());
        options.extra_ports = std::move(extra_ports);
        options.go = go;
        options.browser_source_url = browser_source_url_;
        options.profiles = profiles_;
        options.port_claims_folder = port_claims_folder_;
        options.resources = resources_;
        window_.reset();
        handover_ = {};
        window_ = std::make_unique<LauncherWindow>(cfg_, handover_, output());
        window_->build(options);
        window_->show();
        return *window_;
    }

    // What the launcher prints goes to printed_, with debug lines as asked.
    common::Output output() {
        return common::Output([this](std::string_view line) { printed_.emplace_back(line); },
                              debug_lines_);
    }

    template <typename Widget>
    Widget* child(const char* name) const {
        auto* widget = window_->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* portsMenu() const { return child<QComboBox>("ports_menu"); }
    QComboBox* typesMenu() const { return child<QComboBox>("types_menu"); }
    QListWidget* skinsList() const { return child<QListWidget>("skins_listbox"); }
    QListWidget* backgroundsList() const { return child<QListWidget>("backgrounds_listbox"); }
    QLabel* pathLabel() const { return child<QLabel>("path_label"); }
    QCheckBox* showCounters() const { return child<QCheckBox>("show_counters_cb"); }
    QPushButton* goButton() const { return child<QPushButton>("go_button"); }

    // Device paths that exist (a --port path is listed only while it does),
    // for tests that list ports without opening them.
    std::string portA() const { return program_dir_.write("ports/ostrel-a", ""); }
    std::string portB() const { return program_dir_.write("ports/ostrel-b", ""); }

    // The selected rows' texts, one per selected row.
    static std::vector<std::string> selectedTexts(const QListWidget* list) {
        std::vector<std::string> texts;
        for (const QListWidgetItem* item : list->selectedItems()) {
            texts.push_back(item->text().toStdString());
        }
        return texts;
    }

    // A click on a row, as the user makes it.
    static void clickRow(QListWidget* list, int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Replaces a combo box's text by typing, keystroke by keystroke.
    static void typeInto(QComboBox* box, const QString& text) {
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(box->lineEdit(), text);
    }

    std::vector<std::string> printed_;  // every line the launcher printed
    testing::ProgramDir program_dir_;
    std::vector<std::string> more_skin_roots_;  // searched after program_dir_, in order
    config::Config cfg_{program_dir_.file("config.txt"), config::programDefaults()};
    launcher::Handover handover_;  // declared before the window, which refers to it
    std::unique_ptr<LauncherWindow> window_;
};

}  // namespace ostrel::launcher_tests
