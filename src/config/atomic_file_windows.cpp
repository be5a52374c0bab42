#include <windows.h>

#include <filesystem>
#include <random>

#include "atomic_file.h"
#include "atomic_file_parts.h"
#include "common/utf8_path.h"

namespace ostrel::config {

namespace fs = std::filesystem;

namespace {

constexpr int TEMPORARY_NAME_TRIES = 100;

std::string systemError(const std::string& what, const std::string& path, DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    const std::string reason =
        message.empty() ? "error " + std::to_string(error) : common::utf8Text(fs::path(message));
    return what + " " + path + ": " + reason;
}

struct TemporaryFile {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring path;
};

// A new file beside `target` that no other save can have made.
TemporaryFile createTemporaryBeside(const fs::path& target, DWORD& error) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string prefix = temporaryPrefix(target);
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        const fs::path path =
            target.parent_path() / common::utf8Path(prefix + temporarySuffix(random()));
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return {file, path.wstring()};
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return {};
}

bool writeWhole(HANDLE file, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        DWORD wrote = 0;
        if (!WriteFile(file, content.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
            return false;
        }
        done += wrote;
    }
    return true;
}

// The fallback for a folder that takes no new file: the same file, written
// from its start and cut to the new length. Not atomic, but the only way to
// save at all there.
common::Result<> rewriteInPlace(const fs::path& target, const std::string& path,
                                const std::string& content) {
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {systemError("Cannot write", path, GetLastError())};
    const bool written = writeWhole(file, content) && SetEndOfFile(file) && FlushFileBuffers(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!written) return {systemError("Cannot write", path, error)};
    return {};
}

}  // namespace

// The content goes to a temporary file beside the target, flushed to the
// disk, that then takes the target's place in one step: a crash or a full
// disk never leaves a half-written file. The old file's attributes are not
// carried over: config.txt has none worth keeping.
common::Result<> replaceFileContent(const std::string& path, const std::string& content) {
    const fs::path target = common::utf8Path(finalLinkTarget(path));
    std::error_code status_error;
    const fs::file_status status = fs::status(target, status_error);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        return {"Cannot write " + path + ": it is not a regular file"};
    }
    DWORD error = 0;
    TemporaryFile tmp = createTemporaryBeside(target, error);
    if (tmp.file == INVALID_HANDLE_VALUE) {
        if (exists && error == ERROR_ACCESS_DENIED) return rewriteInPlace(target, path, content);
        return {systemError("Cannot write", path, error)};
    }
    if (!writeWhole(tmp.file, content) || !FlushFileBuffers(tmp.file)) {
        error = GetLastError();
        CloseHandle(tmp.file);
        DeleteFileW(tmp.path.c_str());
        return {systemError("Cannot write", path, error)};
    }
    CloseHandle(tmp.file);
    if (!MoveFileExW(tmp.path.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        DeleteFileW(tmp.path.c_str());
        return {systemError("Cannot replace", path, error)};
    }
    removeStaleTemporaries(target);
    return {};
}

}  // namespace ostrel::config
