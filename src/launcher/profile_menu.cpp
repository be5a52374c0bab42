/*
 * Fills a menu with the names listed for the profiles folder and starts a further copy of the
 * program for the one chosen. The menu is rebuilt each time it is about to show, and its entries
 * lead to open(), which launches a detached process. A new name goes from the input dialog to
 * createAndOpen(), which opens the profile only once it has been made. Failures in either step
 * reach the report callback.
 */
#include "profile_menu.h"

#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>

#include "common/version.h"
#include "config/profiles.h"

namespace ostrel::launcher {

QString launcherTitle(const std::string& profile) {
    return QString::fromStdString(common::windowTitle(profile));
}

void showProfileRefusal(const std::string& profile, const std::string& message) {
    QMessageBox box(QMessageBox::Warning, launcherTitle(profile), QString::fromStdString(message),
                    QMessageBox::Ok);
    box.exec();
}

ProfileMenu::ProfileMenu(QMenu* menu, ProfileOptions options, Report report)
    : QObject(menu), menu_(menu), options_(std::move(options)), report_(std::move(report)) {
    menu_->setObjectName("profiles_menu");
    connect(menu_, &QMenu::aboutToShow, this, &ProfileMenu::refresh);
    refresh();
}

void ProfileMenu::refresh() {
    // Deletes the actions the menu owns, and their connections with them, so repeated refreshes do
    // not pile up entries or handlers.
    menu_->clear();
    for (const std::string& name : config::listProfiles(options_.profiles_folder)) {
        QAction* action = menu_->addAction(QString::fromStdString(name));
        // The open profile is shown, ticked, but cannot be opened again.
        action->setCheckable(true);
        action->setChecked(name == options_.current);
        action->setEnabled(name != options_.current);
        // The name is captured by value because the list it comes from is gone once this loop
        // ends.
        connect(action, &QAction::triggered, this, [this, name] { open(name); });
    }
    menu_->addSeparator();
    connect(menu_->addAction("New profile…"), &QAction::triggered, this,
            &ProfileMenu::askForNewProfile);
}

// No shell: the program and each argument go to the new process as they are.
bool ProfileMenu::open(const std::string& name) {
    // With name "pad2" and one extra port "COM7" the new copy gets two arguments, --profile=pad2
    // and --port=COM7.
    QStringList arguments{QString::fromStdString("--profile=" + name)};
    for (const std::string& port : options_.extra_ports) {
        arguments << QString::fromStdString("--port=" + port);
    }
    const QString program = QString::fromStdString(options_.program_path);
    // True means only that the process started; it runs on independently, and what it does with
    // the profile is not seen here.
    if (QProcess::startDetached(program, arguments)) return true;
    report_("Could not start " + options_.program_path + " with profile " + name);
    return false;
}

bool ProfileMenu::createAndOpen(const std::string& name) {
    const common::Result<> created =
        config::createProfile(options_.profiles_folder, name, options_.current_config);
    if (!created.ok()) {
        report_("Could not make the profile: " + created.error);
        return false;
    }
    return open(name);
}

void ProfileMenu::askForNewProfile() {
    bool accepted = false;
    const QString name =
        QInputDialog::getText(menu_->parentWidget(), "New profile",
                              "Name of the new profile (1 to 32 letters, digits, - or _).\n"
                              "It starts with a copy of the current settings.",
                              QLineEdit::Normal, QString(), &accepted);
    // Cancel leaves accepted false. The name is not checked here, so createProfile() decides, even
    // on an empty one.
    if (accepted) createAndOpen(name.toStdString());
}

}  // namespace ostrel::launcher
