#include "settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "layout_helpers.h"
#include "validated_spin_box.h"
#include "window_icon.h"

namespace ostrel::launcher {

namespace {

constexpr int BOX_WIDTH = 240;
constexpr int BOX_HEIGHT = 100;
constexpr int BOXES_PER_COLUMN = 3;
constexpr int SPIN_WIDTH_CHARS = 5;
constexpr int BUTTON_WIDTH_CHARS = 8;

// A grooved 2-pixel border that starts 2 pixels from the box's left and 10
// from its top, with the title sitting on the groove's top edge from x = 12,
// its background hiding the groove behind the text.
const char* const BOX_STYLE =
    "QGroupBox { border: 2px groove palette(mid); margin: 10px 0px 0px 2px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 10px; padding: 0px 2px; background-color: palette(window); }";

constexpr Qt::Alignment RIGHT = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment LEFT = Qt::AlignLeft | Qt::AlignVCenter;

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dialog's boxes in the table's order of first appearance.
std::vector<std::string_view> groupsInOrder(std::span<const config::SettingDescriptor> table) {
    std::vector<std::string_view> groups;
    for (const config::SettingDescriptor& setting : table) {
        if (setting.control == config::DialogControl::None) continue;
        if (std::find(groups.begin(), groups.end(), setting.group) == groups.end()) {
            groups.push_back(setting.group);
        }
    }
    return groups;
}

}  // namespace

SettingsDialog::SettingsDialog(config::Config& cfg, common::Output output, QWidget* parent,
                               std::span<const config::SettingDescriptor> table)
    : QDialog(parent), cfg_(cfg), output_(std::move(output)), table_(table) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // The launcher's icon: the dialog belongs to it.
    if (parent) setWindowIcon(parent->windowIcon());
    setWindowTitle("Ostrel Settings");
    createLayout();
    loadSettings();
}

// The boxes fill the left column first, three to a column.
void SettingsDialog::createLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
    const std::vector<std::string_view> groups = groupsInOrder(table_);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        grid->addWidget(padded(createBox(groups[i]), QMargins(10, 10, 10, 10)),
                        static_cast<int>(i) % BOXES_PER_COLUMN,
                        static_cast<int>(i) / BOXES_PER_COLUMN);
    }
    grid->addWidget(padded(createButtonRow(), QMargins(0, 10, 0, 15)), 5, 0);
    message_ = new QLabel;
    message_->setObjectName("settings_message");
    message_->setWordWrap(true);
    message_->hide();
    grid->addWidget(padded(message_, QMargins(10, 0, 10, 10)), 6, 0, 1, 2);
}

QGroupBox* SettingsDialog::createBox(std::string_view group) {
    auto* box = new QGroupBox(qtext(group));
    box->setFixedSize(BOX_WIDTH, BOX_HEIGHT);
    box->setStyleSheet(BOX_STYLE);
    // The rows stand centred in the groove: the empty outer columns take the
    // spare width whatever the font's size.
    auto* grid = new QGridLayout(box);
    grid->setSpacing(0);
    grid->setContentsMargins(2, 10, 2, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    for (const config::SettingDescriptor& setting : table_) {
        if (setting.group != group) continue;
        if (setting.control == config::DialogControl::Switch) addSwitchRow(grid, setting);
        if (setting.control == config::DialogControl::Number) addNumberRows(grid, setting);
    }
    return box;
}

void SettingsDialog::addSwitchRow(QGridLayout* grid, const config::SettingDescriptor& setting) {
    auto* check = new QCheckBox;
    check->setObjectName(qtext(setting.key));
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(qtext(setting.label)), row, 1, RIGHT);
    grid->addWidget(check, row, 2, LEFT);
    controls_.push_back({&setting, check, nullptr});
}

// The spin box's row, and under it a line with its range and unit.
void SettingsDialog::addNumberRows(QGridLayout* grid, const config::SettingDescriptor& setting) {
    auto* spin = new ValidatedSpinBox(static_cast<int>(setting.minimum),
                                      static_cast<int>(setting.maximum), SPIN_WIDTH_CHARS);
    spin->setObjectName(qtext(setting.key));
    const QString label = qtext(setting.label);
    const QString range = QString::fromStdString(config::rangeText(setting));
    spin->setRefusalHandler([this, label, range](const QString& refused) {
        showMessage(QString("%1 %2 refused: it takes %3.").arg(label.trimmed(), refused, range));
    });
    auto* range_label = new QLabel(range);
    range_label->setObjectName(qtext(setting.key) + "_range");
    QFont small = range_label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    range_label->setFont(small);
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label), row, 1, RIGHT);
    grid->addWidget(spin, row, 2, LEFT);
    grid->addWidget(range_label, row + 1, 1, 1, 2, Qt::AlignCenter);
    controls_.push_back({&setting, nullptr, spin});
}

QWidget* SettingsDialog::createButtonRow() {
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* save = new QPushButton("Save");
    auto* cancel = new QPushButton("Cancel");
    save->setObjectName("save_button");
    cancel->setObjectName("cancel_button");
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
    const config::Settings stored = cfg_.loadAll();
    for (SettingControl& control : controls_) {
        const config::SettingDescriptor& setting = *control.setting;
        const long long value = stored.integer(std::string(setting.key), setting.default_value);
        if (control.check) control.check->setChecked(config::switchIsOn(value));
        if (control.spin) {
            control.spin->setValue(
                static_cast<int>(std::clamp(value, setting.minimum, setting.maximum)));
        }
    }
}

// On/off boxes save 1 or 0, spin boxes their text as it stands.
config::Settings SettingsDialog::valuesToSave() const {
    config::Settings values;
    for (const SettingControl& control : controls_) {
        const std::string key(control.setting->key);
        if (control.check) values.set(key, control.check->isChecked() ? 1LL : 0LL);
        if (control.spin) values.set(key, control.spin->text().toStdString());
    }
    return values;
}

void SettingsDialog::saveSettings() {
    const config::SaveResult saved = cfg_.saveAll(valuesToSave());
    for (const std::string& warning : saved.warnings) output_.print("WARNING: " + warning);
    if (!saved.ok()) {
        output_.print("ERROR: Could not save settings: " + saved.error);
        showMessage("Settings not saved: " + QString::fromStdString(saved.error));
        return;
    }
    close();
}

void SettingsDialog::cancelSettings() {
    close();
}

void SettingsDialog::showMessage(const QString& text) {
    if (!message_) return;
    message_->setText(text);
    message_->show();
}

SettingsDialog* showSettingsWindow(config::Config& cfg, const common::Output& output,
                                   QWidget* parent,
                                   std::span<const config::SettingDescriptor> table) {
    auto* dialog = new SettingsDialog(cfg, output, parent, table);
    dialog->show();
    return dialog;
}

}  // namespace ostrel::launcher
