// Packet to presented frame: a GameCube packet written to the adapter's
// pseudo-terminal, then the frame loop waits for it and runs until the
// packet has been read, composed, scaled and presented. Packets are sent a
// frame apart, so no presentation waits for the 60-a-second cap.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "display/display_window.h"
#include "display/frame_loop.h"
#include "link/serial_link.h"
#include "page_client.h"
#include "serve/browser_source.h"
#include "serve/frame_feed.h"
#include "skin/skin.h"

namespace {

using namespace ostrel;

// The pseudo-terminal standing in for the adapter's serial line.
class AdapterLine {
public:
    AdapterLine() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        device_ = ptsname(master_);
    }
    ~AdapterLine() { close(master_); }
    const std::string& device() const { return device_; }

    // One GameCube packet with the A button as given and the sticks centred.
    void sendPacket(bool a_pressed) const {
        std::string packet(64, '\0');
        packet[7] = a_pressed ? '1' : '\0';
        for (int axis = 16; axis < 48; axis += 8) packet[axis] = '1';  // 0x80: centre
        packet += '\n';
        if (write(master_, packet.data(), packet.size()) != ssize_t(packet.size())) {
            throw std::runtime_error("write failed");
        }
    }

private:
    int master_ = -1;
    std::string device_;
};

// Argument 1: with the browser source serving one reading page, fed after
// every presentation, which must not make the window any later.
void PacketToPresentedFrame(benchmark::State& state) {
    const bool serving = state.range(0) == 1;
    AdapterLine line;
    skin::Skin gamecube(OSTREL_SOURCE_DIR "/skins/gamecube/skin.xml", OSTREL_SOURCE_DIR,
                        ostrel::common::standardOutput(false));
    if (!gamecube.success || gamecube.backgrounds.empty()) {
        state.SkipWithError("the shipped GameCube skin did not load");
        return;
    }
    const common::Output output = common::standardOutput(false);
    display::GraphicsLayer graphics(output);
    link::LinkState link;
    link.device_name = line.device();
    link.ser = link::openPort(line.device()).value;
    display::DisplaySettings settings;
    serve::BrowserSource source;
    std::optional<serve::FrameFeed> feed;
    std::unique_ptr<e2e::PageClient> page;
    display::FrameLoopHooks hooks(output);
    if (serving) {
        const ostrel::common::Result<> started = source.start({}, serve::SkinFiles(gamecube));
        if (!started.ok()) return state.SkipWithError(started.error.c_str());
        feed.emplace(source, serve::SkinFiles(gamecube));
        page = std::make_unique<e2e::PageClient>(source.port());
        hooks.frame_observer = [&feed](const display::FrameView& frame) {
            if (frame.picture_changed) feed->framePresented(frame.picture);
        };
    }
    display::DisplayPhase phase(link, settings, gamecube, gamecube.backgrounds.front(),
                                std::move(hooks));
    if (!graphics.ok() || !display::openDisplayWindow(phase)) {
        state.SkipWithError("no display window");
        return;
    }
    line.sendPacket(false);  // the first packet after opening is never used
    display::runFrame(phase);

    const skin::Button* a_button = nullptr;
    for (const auto& button : gamecube.buttons) {
        if (button.name == "a") a_button = &button;
    }
    bool pressed = false;
    for (auto _ : state) {
        state.PauseTiming();
        SDL_Delay(17);
        state.ResumeTiming();
        pressed = !pressed;
        line.sendPacket(pressed);
        int frames = 0;
        do {
            display::waitForWork(phase);
            display::runFrame(phase);
            ++frames;
        } while ((a_button->state == skin::ButtonState::pressed) != pressed && frames < 1000);
        if (frames >= 1000) state.SkipWithError("the packet never arrived");
    }
    if (page) state.counters["page_bytes"] = static_cast<double>(page->received());
}
BENCHMARK(PacketToPresentedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
