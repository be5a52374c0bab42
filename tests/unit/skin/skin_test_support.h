#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/diagnostics.h"
#include "skin/font_lookup.h"
#include "skin/skin.h"
#include "support/png.h"
#include "support/recorded_output.h"
#include "support/skin_files.h"

namespace ostrel::skin_tests {

// What loading printed, what else the loader reported, and what it loaded.
struct Loaded {
    std::string output;
    std::vector<skin::Diagnostic> diagnostics;
    std::unique_ptr<skin::Skin> skin;
};

// A sink that keeps every diagnostic and prints the warnings as start-up does.
class RecordingSink final {
public:
    skin::DiagnosticSink sink() {
        return [this](const skin::Diagnostic& diagnostic) {
            diagnostics.push_back(diagnostic);
            printer_(diagnostic);
        };
    }
    std::string printed() const { return output_.text(); }

    std::vector<skin::Diagnostic> diagnostics;

private:
    testing::RecordedOutput output_;
    skin::DiagnosticSink printer_ = skin::printWarnings(output_.output());
};

inline Loaded loadRecorded(const std::string& path, const std::string& program_dir) {
    skin::FontCache fonts;
    RecordingSink recording;
    auto skin = std::make_unique<skin::Skin>(path, program_dir, fonts, recording.sink());
    return {recording.printed(), std::move(recording.diagnostics), std::move(skin)};
}

}  // namespace ostrel::skin_tests
