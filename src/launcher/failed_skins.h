#pragma once

#include <QString>
#include <vector>

#include "skin/discovery.h"

class QWidget;

// The launcher's word on skins that were found but did not load.
namespace ostrel::launcher {

// "1 skin could not be loaded — details" or "N skins could not be loaded —
// details", with "details" a link.
QString failedSkinsLine(std::size_t count);

// Each skin's folder, then the loader's messages on it, indented; a blank
// line between skins.
QString failedSkinsReport(const std::vector<skin::FailedSkin>& failed);

// A window with the report and a button that copies it to the clipboard.
// Deletes itself when closed.
void showFailedSkins(const std::vector<skin::FailedSkin>& failed, QWidget* parent);

}  // namespace ostrel::launcher
