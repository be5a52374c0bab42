// config.txt as anything a user, an editor or a crash may leave: loading
// never fails, and once the store has written the file, what it wrote loads
// back equal and saves to the same bytes. (A hand-edited untyped value keeps
// blanks after its "=" until the first save strips them, so the first load
// may differ from the second.) Then the values the program itself stores
// (ports, skin names, numbers) are saved over it and must load back equal,
// byte for byte, or be refused whole when one holds a line break.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "config/config.h"
#include "config/text_file.h"

namespace {

using namespace ostrel;

void require(bool condition) {
    if (!condition) std::abort();
}

// Saving syncs the file to disk, twice per input: in memory (/dev/shm) a
// campaign runs a thousand times faster than on a disk.
struct Directory {
    Directory() {
        const bool in_memory = std::filesystem::is_directory("/dev/shm");
        std::string pattern =
            in_memory ? "/dev/shm/ostrel-config-fuzz-XXXXXX" : "/tmp/ostrel-config-fuzz-XXXXXX";
        path = mkdtemp(pattern.data());
    }
    ~Directory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// Text the store keeps as it is, whatever its encoding: no white space at
// its ends (a save strips it). A line break or NUL byte makes the save refuse.
bool storedUnchanged(const std::string& text) {
    return config::stripWhitespace(text) == text;
}

bool breaksLines(const config::Settings& values) {
    for (const auto& [key, value] : values.entries()) {
        const auto* text = std::get_if<std::string>(&value);
        if (text && text->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string fileText(const std::string& path) {
    return config::readSettingsFile(path).text;
}

config::Settings fuzzedValues(FuzzedDataProvider& input, const config::Settings& defaults) {
    config::Settings values;
    for (const auto& [key, value] : defaults.entries()) {
        if (input.ConsumeBool()) values.set(key, input.ConsumeIntegral<long long>());
    }
    for (const char* key : {"port", "skin", "skin_dir", "background", "type"}) {
        if (input.ConsumeBool()) values.set(key, input.ConsumeRandomLengthString(64));
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Directory directory;
    const std::string path = directory.path + "/config.txt";
    FuzzedDataProvider input(data, size);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << input.ConsumeRandomLengthString(2048);

    const config::Config store(path, config::programDefaults());
    require(store.saveAll(store.loadAll()).ok());
    const config::Settings saved = store.loadAll();
    const std::string written = fileText(path);
    require(store.saveAll(saved).ok());
    require(store.loadAll() == saved);
    require(fileText(path) == written);

    const config::Settings values = fuzzedValues(input, store.defaults());
    const bool refused = !store.saveAll(values).ok();
    require(refused == breaksLines(values));
    const config::Settings reloaded = store.loadAll();
    if (refused) {
        require(reloaded == saved && fileText(path) == written);
        return 0;
    }
    for (const auto& [key, value] : values.entries()) {
        const config::Value* stored = reloaded.find(key);
        require(stored != nullptr);
        const auto* text = std::get_if<std::string>(&value);
        if (!text || storedUnchanged(*text)) require(*stored == value);
    }
    for (const auto& [key, value] : saved.entries()) {
        if (!values.contains(key) && std::holds_alternative<long long>(value)) {
            require(*reloaded.find(key) == value);
        }
    }
    return 0;
}
