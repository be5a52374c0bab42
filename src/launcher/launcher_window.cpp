#include "launcher_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <iterator>

#include "about_box.h"
#include "common/console.h"
#include "common/game_console/game_console.h"
#include "common/version.h"
#include "config/selection_keys.h"
#include "config/setting_table.h"
#include "failed_skins.h"
#include "launcher/restore/restore.h"
#include "layout_helpers.h"
#include "port_watch.h"
#include "selection_list.h"
#include "settings_dialog.h"
#include "skin/discovery.h"

namespace ostrel::launcher {

namespace {

constexpr int SELECTOR_WIDTH_CHARS = 45;
constexpr int LIST_WIDTH_CHARS = 30;
constexpr int LIST_HEIGHT_LINES = 10;
constexpr int GO_WIDTH_CHARS = 8;

constexpr Qt::Alignment RIGHT = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment LEFT = Qt::AlignLeft | Qt::AlignVCenter;

// An editable combo box that behaves like a plain text field with a list of
// suggestions: typed text is kept exactly as typed, never completed, and
// never added to the entries.
QComboBox* createSelector(const char* object_name) {
    auto* box = new QComboBox;
    box->setObjectName(object_name);
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(SELECTOR_WIDTH_CHARS);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

std::string text(const QComboBox* box) {
    return box->currentText().toStdString();
}

// A user's skin shows its whole folder, with the home folder as "~", so that
// it is told apart from a bundled skin of the same folder name.
QString shownFolder(const skin::Skin& skin) {
    if (skin.folder == skin::SkinFolder::bundled) return QString::fromStdString(skin.rel_dir);
    QString dir = QString::fromStdString(skin.dir);
    const QString home = QDir::homePath();
    if (home.size() > 1 && dir.startsWith(home + "/")) return "~" + dir.mid(home.size());
    return dir;
}

}  // namespace

LauncherWindow::LauncherWindow(config::Config& cfg, Handover& handover, common::Output output)
    : cfg_(cfg), handover_(handover), output_(std::move(output)), skin_lists_(handover.skins) {
    setWindowTitle(launcherTitle(""));
    auto* central = new QWidget;
    grid_ = new QGridLayout(central);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    setCentralWidget(central);
    // The window always takes the size its contents ask for and the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The steps keep the program's start-up order: the skins are loaded after
// the main window and its device row exist and before the lists are built.
void LauncherWindow::build(const LauncherOptions& options) {
    profile_ = options.profiles.current;
    setWindowTitle(launcherTitle(profile_));
    doc_dir_ = QString::fromStdString(options.doc_dir);
    demo_ports_ = options.demo_ports;
    about_icon_ = options.resources.file("icon.png");
    setIcon(this, options.resources.file("icon.ico"));
    createSelectors();
    watchPorts(options);
    placeDeviceRow();
    createGoButton();
    if (!options.browser_source_url.empty()) createBrowserSourceLine(options.browser_source_url);
    loadSkins(options.skin_roots);
    createControllerRow();
    createLists();
    createOptionsFrame();
    createMenuBar(options.profiles);
    connectHandlers();
    setTabOrderByReading();
    refreshPorts();
    connect(go_button_, &QPushButton::clicked, this, &LauncherWindow::goClicked);
    selectType(0);
    restoreSelection(cfg_.loadAll());
    // Queued, so that Go runs on the event loop like a press by the user.
    if (options.go) QTimer::singleShot(0, this, &LauncherWindow::goFromCommandLine);
}

void LauncherWindow::loadSkins(const std::vector<std::string>& skin_roots) {
    skin_lists_.load(skin_roots, output_);
}

void LauncherWindow::createSelectors() {
    auto* frame = new QWidget;
    selection_grid_ = new QGridLayout(frame);
    selection_grid_->setContentsMargins(0, 0, 0, 0);
    selection_grid_->setSpacing(0);
    ports_menu_ = createSelector("ports_menu");
    types_menu_ = createSelector("types_menu");
    for (const common::ConsoleInfo& console : common::consoles()) {
        types_menu_->addItem(QString::fromUtf8(console.label.data(), console.label.size()));
    }
    grid_->addWidget(padded(frame, QMargins(0, 10, 0, 5)), 0, 0, 1, 2, Qt::AlignCenter);
}

void LauncherWindow::watchPorts(const LauncherOptions& options) {
    port_watch_ =
        new PortWatch(ports_menu_, options.extra_ports, options.port_claims_folder, output_, this);
    port_watch_->start();
}

void LauncherWindow::placeDeviceRow() {
    selection_grid_->addWidget(new QLabel("Device: "), 0, 0, RIGHT);
    selection_grid_->addWidget(padded(ports_menu_, QMargins(0, 5, 0, 5)), 0, 1, Qt::AlignCenter);
}

void LauncherWindow::createGoButton() {
    go_button_ = new QPushButton("Go");
    go_button_->setObjectName("go_button");
    setWidthInChars(go_button_, GO_WIDTH_CHARS);
    go_button_->setEnabled(false);
    go_button_->setAutoDefault(true);  // Enter on Go goes, as Space does
    grid_->addWidget(padded(go_button_, QMargins(0, 10, 0, 15)), 4, 0, 1, 2, Qt::AlignCenter);
    go_status_ = new QLabel;
    go_status_->setObjectName("go_status");
    go_status_->setWordWrap(true);
    go_status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    go_status_->hide();
    grid_->addWidget(padded(go_status_, QMargins(10, 0, 10, 10)), 5, 0, 1, 2);
    go_ = std::make_unique<GoAction>(cfg_, handover_, *port_watch_, go_status_, output_, profile_);
}

// Selectable, so that the address and its token can be copied into the
// streaming software.
void LauncherWindow::createBrowserSourceLine(const std::string& url) {
    auto* line = new QLabel("Browser source: " + QString::fromStdString(url));
    line->setObjectName("browser_source_label");
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid_->addWidget(padded(line, QMargins(8, 0, 8, 10)), 6, 0, 1, 2, Qt::AlignCenter);
}

void LauncherWindow::createControllerRow() {
    selection_grid_->addWidget(new QLabel("Controller: "), 1, 0, RIGHT);
    selection_grid_->addWidget(padded(types_menu_, QMargins(0, 5, 0, 5)), 1, 1, Qt::AlignCenter);
}

void LauncherWindow::createLists() {
    skin_lists_.createLists(LIST_WIDTH_CHARS, LIST_HEIGHT_LINES);
    skins_listbox_ = skin_lists_.skinList();
    backgrounds_listbox_ = skin_lists_.backgroundList();
    grid_->addWidget(new QLabel("Skin"), 1, 0, Qt::AlignCenter);
    grid_->addWidget(new QLabel("Background"), 1, 1, Qt::AlignCenter);
    grid_->addWidget(padded(skins_listbox_, QMargins(10, 0, 5, 0)), 2, 0);
    grid_->addWidget(padded(backgrounds_listbox_, QMargins(5, 0, 10, 0)), 2, 1);
    // The window is always exactly as large as its contents ask, so no row
    // ever gets spare height; equal column weights keep the lists equally wide.
    grid_->setColumnStretch(0, 1);
    grid_->setColumnStretch(1, 1);
}

void LauncherWindow::createOptionsFrame() {
    auto* frame = new QWidget;
    auto* options = new QGridLayout(frame);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(0);
    options->setColumnStretch(0, 1);
    path_label_ = new QLabel;
    path_label_->setObjectName("path_label");
    show_counters_cb_ = new QCheckBox;
    show_counters_cb_->setObjectName("show_counters_cb");
    // Read as the display reads it: through the settings table, on for any
    // integer but 0.
    show_counters_cb_->setChecked(config::displaySettingsFrom(cfg_.loadAll()).show_counters);
    options->addWidget(padded(path_label_, QMargins(8, 0, 0, 0), LEFT), 0, 0);
    options->addWidget(new QLabel("Show counters:"), 0, 1, RIGHT);
    options->addWidget(padded(show_counters_cb_, QMargins(0, 0, 8, 0)), 0, 2, RIGHT);
    createFailedSkinsLine(options);
    grid_->addWidget(frame, 3, 0, 1, 2);
}

// Under the lists, so that a skin missing from them has its reason next
// to them.
void LauncherWindow::createFailedSkinsLine(QGridLayout* options) {
    if (skin_lists_.failed().empty()) return;
    auto* line = new QLabel(failedSkinsLine(skin_lists_.failed().size()));
    line->setObjectName("failed_skins_line");
    line->setTextFormat(Qt::RichText);
    line->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(line, &QLabel::linkActivated, this,
            [this] { showFailedSkins(skin_lists_.failed(), this); });
    options->addWidget(padded(line, QMargins(8, 0, 8, 0), LEFT), 1, 0, 1, 3);
}

// Tab follows the window as it reads, top to bottom and left to right.
void LauncherWindow::setTabOrderByReading() {
    QWidget* const order[] = {ports_menu_,          types_menu_,       skins_listbox_,
                              backgrounds_listbox_, show_counters_cb_, go_button_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void LauncherWindow::createMenuBar(const ProfileOptions& profiles) {
    QMenu* settings = menuBar()->addMenu("Settings");
    connect(settings->addAction("Edit Settings"), &QAction::triggered, this,
            [this] { showSettingsWindow(cfg_, output_, this); });
    if (!profiles.profiles_folder.empty()) {
        new ProfileMenu(menuBar()->addMenu("Profiles"), profiles,
                        [this](const std::string& problem) { reportGoFailure(problem); });
    }
    QMenu* help = menuBar()->addMenu("Help");
    connect(help->addAction("About"), &QAction::triggered, this,
            [this] { about(this, doc_dir_, about_icon_); });
}

// Both combo boxes run their handler on every change of their text, typed or
// set by the program; the lists only on the user's own selecting.
void LauncherWindow::connectHandlers() {
    connect(types_menu_, &QComboBox::editTextChanged, this, &LauncherWindow::typeChanged);
    connect(ports_menu_, &QComboBox::editTextChanged, this, &LauncherWindow::refreshGoButton);
    connect(skins_listbox_, &SelectionList::userSelected, this, &LauncherWindow::skinChanged);
    connect(backgrounds_listbox_, &SelectionList::userSelected, this,
            &LauncherWindow::refreshGoButton);
    // Go follows the selection however it changes.
    for (SelectionList* list : {skins_listbox_, backgrounds_listbox_}) {
        connect(list, &QListWidget::itemSelectionChanged, this, &LauncherWindow::refreshGoButton);
    }
}

void LauncherWindow::refreshPorts() {
    port_watch_->refresh();
}

void LauncherWindow::typeChanged() {
    // A demo adapter follows the controller: each simulates one console.
    for (const auto& [console, port] : demo_ports_) {
        if (text(ports_menu_) != port) continue;
        chooseDemoPort();
        break;
    }
    skin_lists_.listSkinsOf(types_menu_->currentText());
    skinChanged();
    backgrounds_listbox_->selectOnly(0);
    refreshGoButton();
}

void LauncherWindow::skinChanged() {
    const skin::Skin* skin = getSelectedSkin();
    skin_lists_.listBackgrounds();
    if (skin) {
        path_label_->setText(shownFolder(*skin));
        // A disabled box keeps its value, and Go still saves it.
        show_counters_cb_->setEnabled(skin->hasCounters());
    } else {
        path_label_->setText(QString());
        show_counters_cb_->setEnabled(false);
    }
    backgrounds_listbox_->selectOnly(0);
    refreshGoButton();
}

void LauncherWindow::refreshGoButton() {
    const bool ready = !ports_menu_->currentText().isEmpty() &&
                       skins_listbox_->selectedItems().size() == 1 &&
                       backgrounds_listbox_->selectedItems().size() == 1;
    go_button_->setEnabled(ready);
}

skin::Skin* LauncherWindow::getSelectedSkin() const {
    return skin_lists_.selectedSkin();
}

const skin::Background* LauncherWindow::getSelectedBackground() const {
    return skin_lists_.selectedBackground();
}

void LauncherWindow::goClicked() {
    if (!go_->run(currentSelection())) return;
    port_watch_->stop();
    close();
}

GoSelection LauncherWindow::currentSelection() const {
    return {text(ports_menu_), text(types_menu_), getSelectedSkin(), getSelectedBackground(),
            show_counters_cb_->isChecked()};
}

void LauncherWindow::reportGoFailure(const std::string& message) {
    go_->reportFailure(message);
}

// --go presses Go only when Go could be pressed; otherwise it says why.
void LauncherWindow::goFromCommandLine() {
    if (go_button_->isEnabled()) {
        go_button_->click();
        return;
    }
    reportGoFailure("Cannot go: " + whyGoIsDisabled());
}

std::string LauncherWindow::whyGoIsDisabled() const {
    if (ports_menu_->currentText().isEmpty()) {
        const auto saved = savedText(cfg_.loadAll(), config::selection_key::PORT);
        if (!saved || saved->empty()) return "no port was saved. Choose the adapter's port.";
        return "the saved port " + *saved +
               " is not there. Plug the adapter in or choose its port.";
    }
    if (skins_listbox_->selectedRow() < 0) return "there is no skin for " + text(types_menu_) + ".";
    return "the skin has no background.";
}

void LauncherWindow::selectType(int index) {
    {
        const QSignalBlocker blocker(types_menu_);
        types_menu_->setCurrentIndex(index);
    }
    typeChanged();
}

void LauncherWindow::restoreSelection(const config::Settings& saved) {
    if (const auto index = findTypeIndex(saved)) selectType(*index);
    restorePort(saved);
    restoreSkin(saved);
    restoreBackground(saved);
}

void LauncherWindow::restorePort(const config::Settings& saved) {
    const auto port = savedText(saved, config::selection_key::PORT);
    const std::optional<std::size_t> row =
        port ? port_watch_->rowOf(*port) : std::optional<std::size_t>();
    if (!row && !demo_ports_.empty()) {
        chooseDemoPort();
        return;
    }
    if (!port) return;
    {
        const QSignalBlocker blocker(ports_menu_);
        if (row) {
            ports_menu_->setCurrentIndex(static_cast<int>(*row));
        } else if (isDevicePath(savedDevicePath(*port))) {
            ports_menu_->setEditText(QString::fromStdString(savedDevicePath(*port)));
        }
    }
    refreshGoButton();
}

// The simulated adapter of the chosen controller, so that a demo goes at once.
void LauncherWindow::chooseDemoPort() {
    const auto port = demo_ports_.find(types_menu_->currentText().toLower().toStdString());
    if (port == demo_ports_.end()) return;
    {
        const QSignalBlocker blocker(ports_menu_);
        ports_menu_->setEditText(QString::fromStdString(port->second));
    }
    refreshGoButton();
}

void LauncherWindow::restoreSkin(const config::Settings& saved) {
    if (skin_lists_.restoreSkin(saved, screen()->availableGeometry().size())) skinChanged();
}

void LauncherWindow::restoreBackground(const config::Settings& saved) {
    if (skin_lists_.restoreBackground(saved)) refreshGoButton();
}

}  // namespace ostrel::launcher
