#include "go_action.h"

#include <QLabel>
#include <QSerialPort>
#include <algorithm>
#include <utility>

#include "config/selection_keys.h"
#include "link/serial_link.h"
#include "port_list.h"
#include "port_problem.h"
#include "port_watch.h"

namespace ostrel::launcher {

namespace {

// A skin's texts as the settings file can hold them. The file has no way to
// write a line break (skin.xml can hold one as &#10;), and the store refuses
// one; a blank stands in for it, and the restore still finds the skin by
// its folder.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

GoAction::GoAction(config::Config& cfg, Handover& handover, PortWatch& port_watch, QLabel* status,
                   common::Output output, std::string profile)
    : cfg_(cfg),
      handover_(handover),
      port_watch_(port_watch),
      status_(status),
      output_(std::move(output)),
      profile_(std::move(profile)) {}

bool GoAction::run(const GoSelection& selection) {
    status_->hide();
    if (!findDevice(selection.port)) return false;
    if (!claimSelectedPort() || !openSelectedPort()) return false;
    handover_.current_skin = selection.skin;
    handover_.current_background = selection.background;
    if (!handover_.current_skin || !handover_.current_background) {
        reportFailure("No skin or background selected");
        drop();
        return false;
    }
    handover_.show_counters = selection.show_counters;
    if (!saveSelection(selection.type)) {
        drop();
        return false;
    }
    return true;
}

void GoAction::reportFailure(const std::string& message) {
    output_.print("ERROR: " + message);
    status_->setText(QString::fromStdString(message));
    status_->show();
}

// A port of the list by its shown text, or a device path typed in.
bool GoAction::findDevice(const std::string& port) {
    if (const auto listed = port_watch_.listedDevice(port)) {
        handover_.device_name = *listed;
    } else if (isDevicePath(port)) {
        handover_.device_name = port;
    } else {
        reportFailure("No such device: " + port + ". Choose the adapter's port from the list.");
        return false;
    }
    return true;
}

// Another copy reading the same port would take half of each packet; a
// claims folder that cannot be used only costs the marks in the device list.
bool GoAction::claimSelectedPort() {
    if (!port_watch_.claimsPorts()) return true;
    link::ClaimResult claimed = port_watch_.claim(handover_.device_name, profile_);
    if (claimed.holder) {
        const std::string who = claimed.holder->empty() ? "" : ", profile " + *claimed.holder;
        reportFailure(handover_.device_name + " is in use by Ostrel" + who +
                      ". Choose another port, or close that Ostrel first.");
        drop();
        return false;
    }
    if (!claimed.error.empty()) output_.print("WARNING: " + claimed.error);
    handover_.port_claim = std::move(claimed.claim);
    return true;
}

bool GoAction::openSelectedPort() {
    common::Result<link::SerialPortPtr> opened = link::openPort(handover_.device_name);
    if (!opened.ok()) {
        reportFailure(describeOpenFailure(handover_.device_name, opened.error));
        drop();
        return false;
    }
    handover_.ser = std::move(opened.value);
    if (!handover_.ser || !handover_.ser->isOpen()) {
        reportFailure("Could not open serial port " + handover_.device_name);
        drop();
        return false;
    }
    return true;
}

bool GoAction::saveSelection(const std::string& type) {
    config::Settings selection;
    using namespace config::selection_key;
    selection.set(TYPE, type);
    selection.set(PORT, oneLine(stableDeviceName(handover_.device_name)));
    selection.set(SKIN, oneLine(handover_.current_skin->name));
    selection.set(SKIN_DIR, oneLine(handover_.current_skin->savedDir()));
    selection.set(BACKGROUND, oneLine(handover_.current_background->name));
    selection.set(BACKGROUND_IMAGE, oneLine(handover_.current_background->rel_image));
    selection.set(SHOW_COUNTERS, handover_.show_counters ? 1LL : 0LL);
    const config::SaveResult saved = cfg_.saveAll(selection);
    for (const std::string& warning : saved.warnings) output_.print("WARNING: " + warning);
    if (!saved.ok()) reportFailure("Could not save settings: " + saved.error);
    return saved.ok();
}

// A Go that stopped half-way leaves nothing behind: the connection it opened
// is closed, so that closing the launcher afterwards cannot start the display
// phase with a selection that was never saved, and the next Go opens afresh.
void GoAction::drop() {
    handover_.ser.reset();
    handover_.port_claim = link::PortClaim();
    handover_.device_name.clear();
    handover_.current_skin = nullptr;
    handover_.current_background = nullptr;
}

}  // namespace ostrel::launcher
