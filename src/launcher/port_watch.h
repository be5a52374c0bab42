#pragma once

#include <QObject>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "link/port_claims.h"
#include "port_list.h"

class QComboBox;
class QTimer;

namespace ostrel::launcher {

// The device box's entries: the serial ports found and those given with
// --port, scanned again every second, each marked with the running copy that
// claims it. The box's text is the user's: a scan keeps it while its port
// is there (following the port's new text when another copy claims or lets
// go of it) and clears it when the port went away, unless it is a device
// path the user typed.
class PortWatch final : public QObject {
    Q_OBJECT
public:
    PortWatch(QComboBox* box, std::vector<std::string> extra_ports, std::string claims_folder,
              common::Output output, QObject* parent);

    // Scans now, and every second from start() until stop().
    void refresh();
    void start();
    void stop();

    // The device a listed entry's text stands for; nothing for other text.
    std::optional<std::string> listedDevice(const std::string& shown) const;
    // The row of the entry a saved `port` setting names.
    std::optional<std::size_t> rowOf(const std::string& saved) const;
    // Claims `device` for this copy; without a claims folder nothing is
    // claimed and nothing can refuse.
    link::ClaimResult claim(const std::string& device, const std::string& profile) const;
    bool claimsPorts() const { return !port_claims_.folder.empty(); }

private:
    void markClaimedPorts();
    std::string chosenDevice() const;
    void keepChosenPort(const std::string& device);
    void listPorts();

    QComboBox* box_;
    QTimer* timer_;
    std::vector<std::string> extra_ports_;
    link::PortClaims port_claims_;
    common::Output output_;
    std::vector<PortEntry> ports_;
    std::vector<PortEntry> old_ports_;
    std::map<std::string, PortEntry> devices_;  // shown text -> the port
};

}  // namespace ostrel::launcher
