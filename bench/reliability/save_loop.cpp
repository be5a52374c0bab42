// Saves settings through the program's settings store in a loop, switching
// between two full sets ("old" and "new"), until it is killed.
//   ostrel-save-loop PATH            save old, new, old, ... for ever
//   ostrel-save-loop PATH old|new    save that set once (the expected files)
#include <cstdio>
#include <string>

#include "config/config.h"

namespace {

using namespace ostrel::config;

Settings fullSet(bool newer) {
    Settings values = programDefaults();
    values.set("gc_dz", newer ? 27LL : 11LL);
    values.set("menu_font_size", newer ? 22LL : 16LL);
    values.set("type", std::string(newer ? "N64" : "GameCube"));
    values.set("port", std::string(newer ? "/dev/ttyACM3" : "/dev/ttyUSB0"));
    values.set("skin", std::string(newer ? "Ostrel N64" : "Ostrel GameCube"));
    values.set("skin_dir", std::string(newer ? "n64" : "gamecube"));
    values.set("background", std::string(newer ? "Chroma" : "Dark"));
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s PATH [old|new]\n", argv[0]);
        return 2;
    }
    const Config store(argv[1], programDefaults());
    const auto save = [&store](bool newer) {
        const SaveResult result = store.saveAll(fullSet(newer));
        if (!result.ok()) std::fprintf(stderr, "ostrel-save-loop: %s\n", result.error.c_str());
        return result.ok();
    };
    if (argc == 3) return save(std::string(argv[2]) == "new") ? 0 : 1;
    for (bool newer = false;; newer = !newer) {
        if (!save(newer)) return 1;
    }
}
