#pragma once

#include <QDialog>
#include <span>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "config/config.h"
#include "config/setting_table.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;

namespace ostrel::launcher {

class ValidatedSpinBox;

// The settings dialog: one box per group of the settings table, each setting
// a check box or a spin box with its range shown under it. It reads the
// settings when it opens and writes them only on Save; Cancel and the close
// control discard every change. Its console lines go to `output`. It shows
// the settings of `table`, which outlives it.
class SettingsDialog final : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(config::Config& cfg, common::Output output, QWidget* parent,
                   std::span<const config::SettingDescriptor> table = config::settingTable());

    // Saves every setting the dialog shows with one save, then closes the
    // dialog. A file that cannot be written is reported on the console and in
    // the dialog, which stays open; the file is then left as it was.
    void saveSettings();
    void cancelSettings();

private:
    // A setting of the table and the control that holds its value.
    struct SettingControl {
        const config::SettingDescriptor* setting = nullptr;
        QCheckBox* check = nullptr;
        ValidatedSpinBox* spin = nullptr;
    };

    void createLayout();
    QGroupBox* createBox(std::string_view group);
    void addSwitchRow(QGridLayout* grid, const config::SettingDescriptor& setting);
    void addNumberRows(QGridLayout* grid, const config::SettingDescriptor& setting);
    QWidget* createButtonRow();
    void loadSettings();
    config::Settings valuesToSave() const;
    void showMessage(const QString& text);

    config::Config& cfg_;
    common::Output output_;
    std::span<const config::SettingDescriptor> table_;
    std::vector<SettingControl> controls_;
    QLabel* message_ = nullptr;
};

// Opens a new settings dialog over `parent`, application-modal, and returns at
// once. The dialog deletes itself when it closes.
SettingsDialog* showSettingsWindow(
    config::Config& cfg, const common::Output& output, QWidget* parent,
    std::span<const config::SettingDescriptor> table = config::settingTable());

}  // namespace ostrel::launcher
