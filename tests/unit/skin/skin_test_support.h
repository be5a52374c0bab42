#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skin/skin.h"
#include "support/png.h"
#include "support/skin_files.h"

namespace ostrel::skin_tests {

// What loading printed, and what it loaded.
struct Loaded {
    std::string output;
    std::unique_ptr<skin::Skin> skin;
};

inline Loaded loadCapturing(const std::string& path, const std::string& program_dir) {
    ::testing::internal::CaptureStdout();
    auto skin = std::make_unique<skin::Skin>(path, program_dir);
    return {::testing::internal::GetCapturedStdout(), std::move(skin)};
}

}  // namespace ostrel::skin_tests
