/*
 * Asks Windows for the executable's path, growing the buffer until it fits, and returns its folder
 * as UTF-8.
 */
#include <windows.h>

#include <filesystem>
#include <string>

#include "paths.h"
#include "utf8_path.h"

namespace ostrel::common {

// With forward slashes, as the paths the program joins and saves.
std::string programDir() {
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
        if (length == 0) return utf8Text(std::filesystem::current_path().generic_u8string());
        // A cut-off path reports the whole buffer size, so only a smaller length is complete: 260
        // of 260 retries with 520.
        if (length < exe.size()) {
            exe.resize(length);
            break;
        }
        exe.resize(exe.size() * 2);
    }
    return utf8Text(std::filesystem::path(exe).parent_path().generic_u8string());
}

}  // namespace ostrel::common
