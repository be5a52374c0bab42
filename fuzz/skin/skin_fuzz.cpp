// Any bytes as a downloaded skin.xml beside two real images: loading must
// neither crash nor stop, and what it keeps must be drawable. The rest of
// the input is then fed to the skin as packets of every console's length.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "skin/skin.h"
#include "support/skin_tree.h"

namespace {

using namespace ostrel;
using fuzz::require;

void checkLoaded(const skin::Skin& loaded) {
    for (const auto& background : loaded.backgrounds) require(background.img != nullptr);
    for (const auto& button : loaded.buttons) {
        require(button.img && button.img->w == button.width && button.img->h == button.height);
    }
    for (const auto& stick : loaded.sticks) require(stick.img != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::unique_ptr<skin::Skin> loaded = fuzz::loadFuzzedSkin(input);
    if (!loaded) return 0;
    checkLoaded(*loaded);
    for (const size_t length : {8u, 16u, 32u, 64u}) {
        std::string packet = input.ConsumeBytesAsString(length);
        packet.resize(length, '1');
        loaded->parsePacket(packet);
    }
    loaded->resetCounters();
    return 0;
}
