#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "common/utf8_path.h"

namespace ostrel::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir() : path_(freshDirectory()) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path as the program's UTF-8 text.
    std::string pathText() const { return common::utf8Text(path_); }
    std::string file(const std::string& name) const {
        return common::utf8Text(path_ / common::utf8Path(name));
    }

    // Writes `content` to `name` below the directory, creating parent directories.
    std::string write(const std::string& name, const std::string& content) const {
        const auto target = path_ / common::utf8Path(name);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
        return common::utf8Text(target);
    }

private:
    // A random name tried until one is free: creating the directory is the
    // claim, so two tests (or two programs) never share one. Only its owner
    // may enter it, as with mkdtemp.
    static std::filesystem::path freshDirectory() {
        namespace fs = std::filesystem;
        const fs::path parent = fs::temp_directory_path();
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = parent / ("ostrel-test-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                fs::permissions(candidate, fs::perms::owner_all, error);
                return candidate;
            }
            if (error && error != std::errc::file_exists) {
                throw std::system_error(error, "cannot create a test directory");
            }
        }
        throw std::runtime_error("no free name for a test directory");
    }

    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream file(common::utf8Path(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace ostrel::testing
