// Any bytes as a packet, for each shipped skin (one per console): parsing
// never reads outside the packet, and every value it stores stays in the
// range the drawing code relies on.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "support/skin_tree.h"

namespace {

using namespace ostrel;
using fuzz::require;

std::vector<std::unique_ptr<skin::Skin>> loadShippedSkins() {
    std::vector<std::unique_ptr<skin::Skin>> skins;
    for (const char* console : {"nes", "snes", "n64", "gamecube"}) {
        const std::string path = std::string(OSTREL_SOURCE_DIR "/skins/") + console + "/skin.xml";
        skins.push_back(std::make_unique<skin::Skin>(path, OSTREL_SOURCE_DIR, fuzz::startedFonts(),
                                                     skin::DiagnosticSink{}));
        require(skins.back()->success);
    }
    return skins;
}

void checkRanges(const skin::Skin& skin) {
    for (const auto& stick : skin.sticks) {
        require(stick.xvalue >= -128 && stick.xvalue <= 127);
        require(stick.yvalue >= -128 && stick.yvalue <= 127);
    }
    for (const auto& analog : skin.analogs) require(analog.value >= 0 && analog.value <= 255);
    for (const auto& rangebutton : skin.rangebuttons) {
        require(rangebutton.value >= -128 && rangebutton.value <= 255);
    }
    for (const auto& counter : skin.counters) require(counter.value >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::unique_ptr<skin::Skin>> skins = loadShippedSkins();
    // Each input is a run of packets split at LF, as the framing would cut them.
    const std::string stream(reinterpret_cast<const char*>(data), size);
    std::size_t begin = 0;
    while (begin <= stream.size()) {
        const std::size_t end = std::min(stream.find('\n', begin), stream.size());
        const std::string packet = stream.substr(begin, end - begin);
        for (const auto& skin : skins) {
            skin->parsePacket(packet);
            checkRanges(*skin);
        }
        begin = end + 1;
    }
    return 0;
}
