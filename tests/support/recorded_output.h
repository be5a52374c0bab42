#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace ostrel::testing {

// An Output that keeps what a module printed through it.
class RecordedOutput final {
public:
    explicit RecordedOutput(bool debug = false)
        : output_([this](std::string_view line) { lines_.emplace_back(line); }, debug) {}
    RecordedOutput(const RecordedOutput&) = delete;
    RecordedOutput& operator=(const RecordedOutput&) = delete;

    const common::Output& output() const { return output_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // Every line with its line end, as standard output would have shown them.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines_) all += line + "\n";
        return all;
    }

private:
    std::vector<std::string> lines_;
    common::Output output_;
};

}  // namespace ostrel::testing
