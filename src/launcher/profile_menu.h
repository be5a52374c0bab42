#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace ostrel::launcher {

// The program's window title, followed by the profile's name when one is open.
QString launcherTitle(const std::string& profile);

// Tells the user that this copy cannot open its profile (the profile's lock
// is held), in a box titled like the launcher, and waits until it is closed.
void showProfileRefusal(const std::string& profile, const std::string& message);

// Where profiles live and how another copy of the program is started.
struct ProfileOptions {
    std::string profiles_folder;           // empty: no Profiles menu
    std::string current;                   // this copy's profile; empty for none
    std::string current_config;            // this copy's settings file, which a new profile copies
    std::string program_path;              // this program's executable
    std::vector<std::string> extra_ports;  // --port paths, passed on to each copy started
};

// The launcher's Profiles menu: every existing profile, listed afresh each
// time the menu opens, and "New profile…". Choosing one starts a new copy of
// the program with it (the current window stays as it is). Failures go to
// `report`, one line each.
class ProfileMenu final : public QObject {
    Q_OBJECT
public:
    using Report = std::function<void(const std::string&)>;

    ProfileMenu(QMenu* menu, ProfileOptions options, Report report);

    // Lists the profiles again.
    void refresh();
    // Starts a copy of the program with profile `name`; false when it could not.
    bool open(const std::string& name);
    // Makes profile `name` with a copy of the current settings and opens it.
    bool createAndOpen(const std::string& name);

private:
    void askForNewProfile();

    QMenu* menu_;
    ProfileOptions options_;
    Report report_;
};

}  // namespace ostrel::launcher
