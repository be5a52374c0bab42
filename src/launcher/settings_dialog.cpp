#include "settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <stdexcept>

#include "common/console.h"
#include "layout_helpers.h"
#include "settings_validators.h"
#include "validated_spin_box.h"
#include "window_icon.h"

namespace ostrel::launcher {

namespace {

constexpr int BOX_WIDTH = 200;
constexpr int BOX_HEIGHT = 80;
constexpr int SPIN_WIDTH_CHARS = 5;
constexpr int BUTTON_WIDTH_CHARS = 8;

// A grooved 2-pixel border that starts 2 pixels from the box's left and 10
// from its top, with the title sitting on the groove's top edge from x = 12,
// its background hiding the groove behind the text.
const char* const BOX_STYLE =
    "QGroupBox { border: 2px groove palette(mid); margin: 10px 0px 0px 2px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 10px; padding: 0px 2px; background-color: palette(window); }";

// The settings the dialog edits, in the order in which they are read and saved.
const char* const SETTING_KEYS[] = {"n64_dz_en", "n64_dz",         "gc_dz_en",
                                    "gc_dz",     "gc_c_dz_en",     "gc_c_dz",
                                    "show_menu", "menu_font_size", "show_counters"};

}  // namespace

SettingsDialog::SettingsDialog(config::Config& cfg, QWidget* parent) : QDialog(parent), cfg_(cfg) {
    for (const char* key : SETTING_KEYS) {
        SettingVar entry;
        entry.key = key;
        settings_vars_.push_back(entry);
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setIcon(this);
    setWindowTitle("Ostrel Settings");
    createLayout();
    loadSettings();
}

void SettingsDialog::createLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
    const QMargins box_padding(10, 10, 10, 10);
    grid->addWidget(
        padded(createBox("N64 Stick Deadzone", "Enabled: ", "n64_dz_en", "Deadzone: ", "n64_dz"),
               box_padding),
        0, 0);
    grid->addWidget(
        padded(createBox("GameCube Stick Deadzone", "Enabled: ", "gc_dz_en", "Deadzone: ", "gc_dz"),
               box_padding),
        1, 0);
    grid->addWidget(padded(createBox("GameCube C-Stick Deadzone", "Enabled: ", "gc_c_dz_en",
                                     "Deadzone: ", "gc_c_dz"),
                           box_padding),
                    2, 0);
    grid->addWidget(padded(createBox("Adapter Menu", "Show If Open: ", "show_menu",
                                     "Font Size: ", "menu_font_size"),
                           box_padding),
                    0, 1);
    grid->addWidget(padded(createButtonRow(), QMargins(0, 10, 0, 15)), 5, 0);
}

QGroupBox* SettingsDialog::createBox(const QString& title, const QString& check_caption,
                                     const std::string& check_key, const QString& spin_caption,
                                     const std::string& spin_key) {
    auto* box = new QGroupBox(title);
    box->setFixedSize(BOX_WIDTH, BOX_HEIGHT);
    box->setStyleSheet(BOX_STYLE);
    auto* check = new QCheckBox;
    const bool font_size = spin_key == "menu_font_size";
    auto* spin = font_size ? new ValidatedSpinBox(10, 30, validate_font_size, SPIN_WIDTH_CHARS)
                           : new ValidatedSpinBox(0, 255, validate_0_255, SPIN_WIDTH_CHARS);
    check->setObjectName(QString::fromStdString(check_key));
    spin->setObjectName(QString::fromStdString(spin_key));
    var(check_key).check = check;
    var(spin_key).spin = spin;

    // The two rows stand centred in the groove: the empty outer columns take
    // the spare width whatever the font's size.
    auto* grid = new QGridLayout(box);
    grid->setSpacing(0);
    grid->setContentsMargins(2, 10, 2, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    grid->addWidget(new QLabel(check_caption), 1, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(check, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(spin_caption), 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(spin, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
    return box;
}

QWidget* SettingsDialog::createButtonRow() {
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* save = new QPushButton("Save");
    auto* cancel = new QPushButton("Cancel");
    setWidthInChars(save, BUTTON_WIDTH_CHARS);
    setWidthInChars(cancel, BUTTON_WIDTH_CHARS);
    grid->addWidget(padded(save, QMargins(10, 0, 10, 0)), 0, 0);
    grid->addWidget(padded(cancel, QMargins(10, 0, 10, 0)), 0, 1);
    connect(save, &QPushButton::clicked, this, &SettingsDialog::saveSettings);
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::cancelSettings);
    return row;
}

// Values set here bypass the spin boxes' edit checks. A stored number outside
// a spin box's range is shown clamped to the nearest end of the range, so the
// box never holds a value its arrows and edits could not reach, and Save
// writes that in-range value.
void SettingsDialog::loadSettings() {
    for (SettingVar& entry : settings_vars_) {
        const long long value = loadInteger(entry.key);
        if (entry.check) entry.check->setChecked(value == 1);
        if (entry.spin)
            entry.spin->setValue(static_cast<int>(
                std::clamp<long long>(value, entry.spin->minimum(), entry.spin->maximum())));
        entry.read_text = std::to_string(value);
    }
}

long long SettingsDialog::loadInteger(const std::string& key) const {
    const config::Value value = cfg_.load(key);
    const long long* number = std::get_if<long long>(&value);
    return number ? *number : 0;
}

std::string SettingsDialog::textToSave(const SettingVar& entry) const {
    if (entry.check) return entry.check->isChecked() ? "1" : "0";
    if (entry.spin) return entry.spin->text().toStdString();
    return entry.read_text;
}

SettingsDialog::SettingVar& SettingsDialog::var(const std::string& key) {
    for (SettingVar& entry : settings_vars_) {
        if (entry.key == key) return entry;
    }
    throw std::logic_error("no setting " + key);
}

void SettingsDialog::saveSettings() {
    for (const SettingVar& entry : settings_vars_) {
        try {
            cfg_.save(entry.key, textToSave(entry));
        } catch (const config::SaveError& error) {
            common::printLine(std::string("ERROR: Could not save settings: ") + error.what());
            return;
        }
    }
    close();
}

void SettingsDialog::cancelSettings() {
    close();
}

SettingsDialog* showSettingsWindow(config::Config& cfg, QWidget* parent) {
    auto* dialog = new SettingsDialog(cfg, parent);
    dialog->show();
    return dialog;
}

}  // namespace ostrel::launcher
