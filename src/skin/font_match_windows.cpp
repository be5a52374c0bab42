#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/utf8_path.h"
#include "font_match.h"

// Windows lists its installed fonts in the registry: one value per font
// file, named after the faces it holds ("Arial (TrueType)", "Arial Bold
// (TrueType)", "Cambria & Cambria Math (TrueType)"), holding the file's name
// in the system's Fonts folder or, for a font installed for one user, its
// full path.
namespace ostrel::skin {

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* FONTS_KEY = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
// Asked for an unknown family, as fontconfig falls back to its default.
constexpr const wchar_t* FALLBACK_FAMILIES[] = {L"Arial", L"Segoe UI", L"Tahoma"};

struct RegisteredFont {
    std::wstring name;  // the value's name, the faces it holds
    std::wstring file;
};

std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::vector<RegisteredFont> fontsUnder(HKEY root) {
    std::vector<RegisteredFont> fonts;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, FONTS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return fonts;
    for (DWORD index = 0;; ++index) {
        wchar_t name[512];
        wchar_t data[MAX_PATH * 2];
        DWORD name_length = 512;
        DWORD data_bytes = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG status = RegEnumValueW(key, index, name, &name_length, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &data_bytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
        data[data_bytes / sizeof(wchar_t)] = L'\0';
        fonts.push_back({std::wstring(name, name_length), data});
    }
    RegCloseKey(key);
    return fonts;
}

// The faces a value names, each lower-cased, without "(TrueType)".
std::vector<std::wstring> facesOf(const std::wstring& value_name) {
    std::wstring names = lowered(value_name);
    const std::size_t kind = names.rfind(L" (");
    if (kind != std::wstring::npos) names.resize(kind);
    std::vector<std::wstring> faces;
    for (std::size_t at = 0;;) {
        const std::size_t join = names.find(L" & ", at);
        faces.push_back(names.substr(at, join == std::wstring::npos ? join : join - at));
        if (join == std::wstring::npos) return faces;
        at = join + 3;
    }
}

fs::path fontsFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    return fs::path(std::wstring(windows, length)) / L"Fonts";
}

std::optional<fs::path> regularFaceOf(const std::wstring& family) {
    const std::wstring wanted = lowered(family);
    // The user's own fonts first: they are the ones the user chose.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const RegisteredFont& font : fontsUnder(root)) {
            for (const std::wstring& face : facesOf(font.name)) {
                if (face != wanted && face != wanted + L" regular") continue;
                const fs::path file(font.file);
                return file.is_absolute() ? file : fontsFolder() / file;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::string matchFontFile(const std::string& family) {
    if (auto file = regularFaceOf(common::utf8Path(family).wstring())) {
        return common::utf8Text(*file);
    }
    for (const wchar_t* fallback : FALLBACK_FAMILIES) {
        if (auto file = regularFaceOf(fallback)) return common::utf8Text(*file);
    }
    return {};
}

}  // namespace ostrel::skin
