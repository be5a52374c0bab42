// config.txt as anything a user, an editor or a crash may leave: loading
// never fails, and once the store has written the file, what it wrote loads
// back equal and saves to the same bytes. (A hand-edited untyped value keeps
// blanks after its "=" until the first save strips them, so the first load
// may differ from the second.) Then the values the program itself stores
// (ports, skin names, numbers) are saved over it and must load back equal.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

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

// Text the store keeps as it is: one line of valid UTF-8 without white space
// at its ends. Other text (a skin name with a line break, a folder name that
// is not UTF-8) is stored changed, but never at the cost of other settings.
bool storedUnchanged(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos && config::toValidUtf8(text) == text &&
           config::stripWhitespace(text) == text;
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
    store.saveAll(store.loadAll());
    const config::Settings saved = store.loadAll();
    const std::optional<std::string> written = config::readTextFile(path);
    store.saveAll(saved);
    require(store.loadAll() == saved);
    require(config::readTextFile(path) == written);

    const config::Settings values = fuzzedValues(input, store.defaults());
    store.saveAll(values);
    const config::Settings reloaded = store.loadAll();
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
