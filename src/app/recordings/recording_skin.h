#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "config/settings.h"
#include "skin/skin.h"

namespace ostrel::app {

// The skin and background a replay or render draws with.
struct RecordingSkin {
    std::vector<std::unique_ptr<skin::Skin>> skins;  // owns `skin`
    skin::Skin* skin = nullptr;
    skin::Background* background = nullptr;
    std::string note;   // which skin was taken when the saved one did not fit
    std::string error;  // set when nothing fits; then both pointers are null
};

// With `skin_dir`, the skin.xml in that folder; otherwise the saved skin
// when it is for `console`, else the first skin found for `console`. An
// empty console (a recording without packets) takes any skin. With
// `background_name` the skin's background of that name; otherwise the saved
// background when the skin is the saved one, else its first background.
// Skins are looked for below each of `skin_roots` (folders holding a
// "skins" folder), in order. Text rendering must be started first
// (counters open fonts). The skins' warnings go to `output`.
RecordingSkin chooseRecordingSkin(const std::string& skin_dir, const std::string& background_name,
                                  const std::string& console, const config::Settings& saved,
                                  const std::vector<std::string>& skin_roots,
                                  const common::Output& output);

// Says on `output` which skin was taken when it was not the saved one, or
// why none was; false when none was.
bool reportChoice(const RecordingSkin& chosen, const common::Output& output);

}  // namespace ostrel::app
