#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/console.h"
#include "config/config.h"
#include "launcher/handover.h"
#include "launcher/launcher_window.h"
#include "support/png.h"
#include "support/temp_dir.h"

namespace ostrel::launcher_tests {

using launcher::LauncherOptions;
using launcher::LauncherWindow;

// What a test skin holds: backgrounds as (name, image) pairs, each image a
// small PNG written beside skin.xml, and optionally one counter.
struct SkinSpec {
    std::string rel_dir;
    std::string name;
    std::string type;
    std::vector<std::pair<std::string, std::string>> backgrounds;
    bool counter = false;
};

// Collects what the program writes to standard output while it lives.
class CoutCapture final {
public:
    CoutCapture() : old_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(old_); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* old_;
};

// The slave side of a fresh pseudo-terminal: a real serial device path that
// QSerialPort opens, alive as long as this object holds the master side.
class PseudoTerminal final {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        path_ = ptsname(master_);
    }
    ~PseudoTerminal() { ::close(master_); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

// A program directory of its own with skins, config.txt and a launcher built
// on them, the way start-up builds it.
class LauncherTest : public ::testing::Test {
protected:
    void TearDown() override { common::setDebugEnabled(false); }

    void writeSkin(const SkinSpec& spec) {
        const std::string dir = "skins/" + spec.rel_dir + "/";
        std::string xml = "<skin name=\"" + spec.name + "\" type=\"" + spec.type + "\">\n";
        for (const auto& [name, image] : spec.backgrounds) {
            std::string file = image;
            std::replace(file.begin(), file.end(), '\\', '/');
            testing::writeSolidPng(program_dir_.write(dir + file, ""), 8, 6);
            xml += "  <background name=\"" + name + "\" image=\"" + image + "\"/>\n";
        }
        if (spec.counter) xml += "  <counter name=\"a\" x=\"1\" y=\"1\"/>\n";
        xml += "</skin>\n";
        program_dir_.write(dir + "skin.xml", xml);
    }

    // A settings file in a directory that does not exist: reads give the
    // defaults, and every save fails.
    void useUnwritableConfig() {
        cfg_ = config::Config(program_dir_.file("missing/config.txt"), config::programDefaults());
    }

    void writeConfig(const std::string& content) { program_dir_.write("config.txt", content); }
    std::string configText() const { return testing::readFile(configPath()); }
    std::string configPath() const { return program_dir_.file("config.txt"); }

    LauncherWindow& build(std::vector<std::string> extra_ports = {}, bool go = false) {
        LauncherOptions options;
        options.program_dir = program_dir_.path().string();
        options.extra_ports = std::move(extra_ports);
        options.go = go;
        window_.reset();
        handover_ = {};
        window_ = std::make_unique<LauncherWindow>(cfg_, handover_);
        window_->build(options);
        window_->show();
        return *window_;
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

    testing::TempDir program_dir_;
    config::Config cfg_{program_dir_.file("config.txt"), config::programDefaults()};
    launcher::Handover handover_;  // declared before the window, which refers to it
    std::unique_ptr<LauncherWindow> window_;
};

}  // namespace ostrel::launcher_tests
