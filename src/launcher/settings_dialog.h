#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "config/config.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace ostrel::launcher {

// The settings dialog: the three stick deadzones, the adapter-menu overlay
// switch and its font size. It reads the nine settings when it opens and
// writes them only on Save; Cancel and the close control discard every change.
class SettingsDialog final : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(config::Config& cfg, QWidget* parent);

    // Saves the nine keys one by one, in their fixed order, then closes the
    // dialog. A file that cannot be written is reported on the console, stops
    // the save at that key and leaves the dialog open.
    void saveSettings();
    void cancelSettings();

private:
    // One entry of settings_vars: a key and the control that holds its value.
    // The dialog has no control for show_counters; it writes back what it read.
    struct SettingVar {
        std::string key;
        QCheckBox* check = nullptr;
        QSpinBox* spin = nullptr;
        std::string read_text;
    };

    void createLayout();
    QGroupBox* createBox(const QString& title, const QString& check_caption,
                         const std::string& check_key, const QString& spin_caption,
                         const std::string& spin_key);
    QWidget* createButtonRow();
    void loadSettings();
    long long loadInteger(const std::string& key) const;
    std::string textToSave(const SettingVar& var) const;
    SettingVar& var(const std::string& key);

    config::Config& cfg_;
    std::vector<SettingVar> settings_vars_;
};

// Opens a new settings dialog over `parent`, application-modal, and returns at
// once. The dialog deletes itself when it closes.
SettingsDialog* showSettingsWindow(config::Config& cfg, QWidget* parent);

}  // namespace ostrel::launcher
