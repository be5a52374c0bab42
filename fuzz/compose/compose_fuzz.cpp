// Any skin the loader accepts, composed after any packets with any display
// settings: element positions, sizes, stick travel and trigger levels all
// come from the input, so arithmetic that overflows or a rectangle outside
// the frame shows up here (under the sanitizers) rather than on a user's
// screen. The frame is always the background's size and format.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "display/composition.h"
#include "skin/skin.h"
#include "support/skin_tree.h"

namespace {

using namespace ostrel;
using fuzz::require;

display::DisplaySettings fuzzedSettings(FuzzedDataProvider& input) {
    display::DisplaySettings settings;
    for (auto& [stick, deadzone] : settings.stick_deadzones) {
        deadzone.enabled = input.ConsumeBool();
        deadzone.steps = input.ConsumeIntegral<int>();
    }
    settings.show_counters = input.ConsumeBool();
    return settings;
}

void composeEvery(skin::Skin& loaded, const display::DisplaySettings& settings) {
    common::SurfacePtr recycled;
    for (const skin::Background& background : loaded.backgrounds) {
        common::SurfacePtr frame =
            display::composeFrame(loaded, background, settings, std::move(recycled));
        if (!frame) continue;  // SDL out of memory is reported, not a fault here
        require(frame->w == background.img->w && frame->h == background.img->h);
        require(frame->format->format == common::FRAME_PIXEL_FORMAT);
        recycled = std::move(frame);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::unique_ptr<skin::Skin> loaded = fuzz::loadFuzzedSkin(input);
    if (!loaded) return 0;

    const display::DisplaySettings settings = fuzzedSettings(input);
    const std::size_t packet_length = std::size_t{8} << input.ConsumeIntegralInRange(0, 3);
    do {
        std::string packet = input.ConsumeBytesAsString(packet_length);
        packet.resize(packet_length, '1');
        loaded->parsePacket(packet);
        composeEvery(*loaded, settings);
    } while (input.remaining_bytes() > 0);
    return 0;
}
