#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/paths.h"
#include "config/config.h"
#include "go_action.h"
#include "handover.h"
#include "link/port_claims.h"
#include "port_list.h"
#include "profile_menu.h"
#include "skin/discovery.h"
#include "skin_lists.h"
#include "window_icon.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace ostrel::launcher {

class PortWatch;
class SelectionList;

struct LauncherOptions {
    // Folders that each hold a "skins" folder, in the order their skins are
    // listed (bundled skins first, then the user's own).
    std::vector<std::string> skin_roots;
    std::vector<std::string> extra_ports;  // device paths given with --port
    bool go = false;                       // press Go once the selection is restored
    // The browser source's addresses with their token, one a line, shown
    // under Go; empty: no line.
    std::string browser_source_url;
    // The profile in use, and where other profiles are; no Profiles menu
    // when its folder is empty.
    ProfileOptions profiles;
    // Where the running copies claim the ports they read; empty: no claims.
    std::string port_claims_folder;
    // Where the documentation is installed, for the About box; empty for a
    // copy run from its build folder.
    std::string doc_dir;
    // --demo's simulated adapters by console name ("nes", ... "gamecube"):
    // the one of the chosen controller is chosen when no saved port is there.
    std::map<std::string, std::string> demo_ports;
    // The program's icons.
    common::ResourceFiles resources = common::besideProgram();
};

// The selection window. Construction only creates the empty main window with
// its title; build() adds its contents, loads the skins into the hand-over and
// restores the last selection, in the program's start-up order. Go (GoAction)
// fills the hand-over and closes the window; a failed Go leaves it open.
//
// The widgets carry object names after the program's names for them
// (ports_menu, types_menu, skins_listbox, backgrounds_listbox, path_label,
// show_counters_cb, go_button, go_status, failed_skins_line).
class LauncherWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Console lines (warnings, and with debug lines on the ports found) go
    // to `output`, as do the settings dialog's.
    LauncherWindow(config::Config& cfg, Handover& handover, common::Output output);
    void build(const LauncherOptions& options);

    void refreshPorts();
    void typeChanged();
    void skinChanged();
    void refreshGoButton();
    skin::Skin* getSelectedSkin() const;
    const skin::Background* getSelectedBackground() const;
    void goClicked();

private:
    void createSelectors();
    void watchPorts(const LauncherOptions& options);
    void placeDeviceRow();
    void createGoButton();
    void createBrowserSourceLine(const std::string& url);
    void loadSkins(const std::vector<std::string>& skin_roots);
    void createControllerRow();
    void createLists();
    void createOptionsFrame();
    void createFailedSkinsLine(QGridLayout* options);
    void createMenuBar(const ProfileOptions& profiles);
    void connectHandlers();
    void setTabOrderByReading();
    void selectType(int index);
    void restoreSelection(const config::Settings& saved);
    void restorePort(const config::Settings& saved);
    void chooseDemoPort();
    void restoreSkin(const config::Settings& saved);
    void restoreBackground(const config::Settings& saved);
    GoSelection currentSelection() const;
    void reportGoFailure(const std::string& message);
    void goFromCommandLine();
    std::string whyGoIsDisabled() const;

    config::Config& cfg_;
    Handover& handover_;
    common::Output output_;
    std::string profile_;
    QString doc_dir_;
    std::string about_icon_;
    std::map<std::string, std::string> demo_ports_;

    SkinLists skin_lists_;

    QGridLayout* grid_ = nullptr;
    QGridLayout* selection_grid_ = nullptr;
    QComboBox* ports_menu_ = nullptr;
    QComboBox* types_menu_ = nullptr;
    PortWatch* port_watch_ = nullptr;
    QPushButton* go_button_ = nullptr;
    QLabel* go_status_ = nullptr;
    std::unique_ptr<GoAction> go_;
    SelectionList* skins_listbox_ = nullptr;
    SelectionList* backgrounds_listbox_ = nullptr;
    QLabel* path_label_ = nullptr;
    QCheckBox* show_counters_cb_ = nullptr;
};

}  // namespace ostrel::launcher
