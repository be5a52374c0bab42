#include <filesystem>
#include <memory>
#include <string>

#include "common/console.h"
#include "skin/discovery.h"
#include "skin_checker.h"

namespace ostrel::checker {

namespace {

// Counts the lines printed while it lives; the loader's warnings are the
// only lines printed while a skin loads.
class PrintedLines final {
public:
    PrintedLines() {
        common::setLineObserver([this](std::string_view) { ++count_; });
    }
    ~PrintedLines() { common::setLineObserver({}); }
    PrintedLines(const PrintedLines&) = delete;
    PrintedLines& operator=(const PrintedLines&) = delete;

    int count() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace

int runSkinCheck(const std::string& skins_dir, const std::string& program_dir) {
    std::error_code error;
    if (!std::filesystem::is_directory(skins_dir, error)) {
        common::printLine("ERROR: No skins directory at " + skins_dir);
        return 1;
    }
    int skins = 0;
    int problems = 0;
    for (const std::string& path : skin::findSkinFiles(skins_dir)) {
        ++skins;
        PrintedLines warnings;
        const auto loaded = std::make_unique<skin::Skin>(path, program_dir);
        problems += warnings.count();
        for (const Finding& finding : checkSkinDocument(path, loaded.get())) {
            common::printLine(finding.text());
            ++problems;
        }
    }
    const std::string checked = "Checked " + std::to_string(skins) + " skin" +
                                (skins == 1 ? "" : "s") + " below " + skins_dir + ": ";
    common::printLine(checked + (problems == 0 ? "no problems found"
                                               : std::to_string(problems) + " problem" +
                                                     (problems == 1 ? "" : "s") + " found"));
    return problems == 0 ? 0 : 1;
}

}  // namespace ostrel::checker
