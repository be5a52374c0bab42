#include "port_watch.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>

namespace ostrel::launcher {

namespace {

constexpr int PORT_REFRESH_MS = 1000;

}  // namespace

PortWatch::PortWatch(QComboBox* box, std::vector<std::string> extra_ports,
                     std::string claims_folder, common::Output output, QObject* parent)
    : QObject(parent),
      box_(box),
      timer_(new QTimer(this)),
      extra_ports_(std::move(extra_ports)),
      port_claims_{std::move(claims_folder)},
      output_(std::move(output)) {
    timer_->setInterval(PORT_REFRESH_MS);
    connect(timer_, &QTimer::timeout, this, &PortWatch::refresh);
}

void PortWatch::start() {
    timer_->start();
}

void PortWatch::stop() {
    timer_->stop();
}

void PortWatch::refresh() {
    old_ports_ = std::move(ports_);
    ports_ = enumeratePorts(extra_ports_);
    markClaimedPorts();
    if (portsChanged(ports_, old_ports_)) listPorts();
    if (box_->findText(box_->currentText()) >= 0) return;
    // A typed path to a device the scan does not list stays, and can Go.
    if (isDevicePath(box_->currentText().toStdString())) return;
    box_->setEditText(QString());
}

void PortWatch::listPorts() {
    const std::string chosen_device = chosenDevice();
    devices_.clear();
    // Replacing the entries must not touch the text: the caller decides
    // whether the chosen port is still there.
    const QString current = box_->currentText();
    {
        const QSignalBlocker blocker(box_);
        box_->clear();
        for (const PortEntry& port : ports_) box_->addItem(QString::fromStdString(shownText(port)));
        box_->setCurrentIndex(-1);
        box_->setEditText(current);
    }
    for (const PortEntry& port : ports_) {
        devices_[shownText(port)] = port;
        output_.debug("Detected device: " + port.display_text);
    }
    keepChosenPort(chosen_device);
}

void PortWatch::markClaimedPorts() {
    if (port_claims_.folder.empty()) return;
    for (PortEntry& port : ports_) port.in_use_by = port_claims_.holderOf(port.device);
}

std::string PortWatch::chosenDevice() const {
    return listedDevice(box_->currentText().toStdString()).value_or("");
}

// A port that another copy takes or lets go changes its text in the list;
// the choice follows it, so that only a port that went away is unselected.
void PortWatch::keepChosenPort(const std::string& device) {
    if (device.empty()) return;
    for (const PortEntry& port : ports_) {
        if (port.device != device) continue;
        const QSignalBlocker blocker(box_);
        box_->setEditText(QString::fromStdString(shownText(port)));
        return;
    }
}

std::optional<std::string> PortWatch::listedDevice(const std::string& shown) const {
    const auto listed = devices_.find(shown);
    if (listed == devices_.end()) return std::nullopt;
    return listed->second.device;
}

std::optional<std::size_t> PortWatch::rowOf(const std::string& saved) const {
    return findPortRow(ports_, saved);
}

link::ClaimResult PortWatch::claim(const std::string& device, const std::string& profile) const {
    return port_claims_.claim(device, profile);
}

}  // namespace ostrel::launcher
