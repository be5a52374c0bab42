#include "frame_loop.h"

#include <algorithm>

#include "common/console.h"
#include "composition.h"
#include "display_window.h"
#include "draw.h"
#include "frame_wait.h"
#include "link/framing.h"
#include "window_notes.h"

namespace ostrel::display {

namespace {

// How long an open port may stay silent before the window asks whether it is
// the adapter's; an adapter sends many packets a second from the start.
inline constexpr Micros NO_DATA_US = 3'000'000;

void drainEvents(DisplayPhase& phase) {
    pumpEvents(phase.loop);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handleEvent(phase, event);
        phase.loop.pump_events = true;
    }
}

void applyConnectionEvents(DisplayPhase& phase, const std::vector<link::ConnectionEvent>& events) {
    LoopState& loop = phase.loop;
    for (const link::ConnectionEvent& event : events) {
        if (std::optional<std::string> line = loop.notices.lineFor(event)) {
            phase.hooks.output.print(*line);
        }
        const bool lost = event.kind != link::ConnectionEvent::Kind::Reopened;
        if (lost == loop.disconnected) continue;
        loop.disconnected = lost;
        loop.repaint = true;
    }
}

void watchPacketLengths(DisplayPhase& phase, const link::ControllerPacket& packet) {
    LoopState& loop = phase.loop;
    loop.length_watch.observe(packet.bits.size(), packet.arrival_us);
    const std::optional<std::size_t> sent = loop.length_watch.mismatchedLength();
    const std::string line = sent ? loop.length_watch.describe(*sent) : std::string();
    if (line == loop.mismatch_line) return;
    loop.mismatch_line = line;
    loop.repaint = true;
    if (!line.empty()) phase.hooks.output.print("Warning - " + line);
}

// Every packet reaches the skin, so the counters count every press; only a
// packet that differs from the one before changes the picture.
void applyPackets(DisplayPhase& phase, const std::vector<link::ControllerPacket>& packets) {
    LoopState& loop = phase.loop;
    const common::Output& output = phase.hooks.output;
    const std::vector<int> deadzones =
        packets.empty() ? std::vector<int>()
                        : stickDeadzones(phase.skin->consoleEntry(), phase.settings);
    for (const link::ControllerPacket& packet : packets) {
        phase.skin->parsePacket(packet.bits);
        // The history's newest row counts up and the trails move on while
        // the packets stay the same.
        if (phase.skin->observeInputs(packet.bits, packet.arrival_us, deadzones)) {
            loop.compose_live = true;
        }
        if (phase.hooks.packet_observer || output.debugEnabled()) {
            const std::string text = link::packetDebugText(packet.bits);
            output.debug(text);
            if (phase.hooks.packet_observer) phase.hooks.packet_observer(text, packet.arrival_us);
        }
        watchPacketLengths(phase, packet);
        if (loop.newest_packet == packet.bits) continue;
        loop.newest_packet = packet.bits;
        loop.compose = true;
    }
}

// Only a serial port is watched: a recording played back may well start
// with a pause. The display delay holds bytes back, so it adds to the wait.
void watchForData(DisplayPhase& phase, const link::LinkRead& read, Micros now_us) {
    LoopState& loop = phase.loop;
    if (!phase.serial || loop.heard) return;
    if (read.bytes > 0) {
        loop.heard = true;
        loop.no_data_due_us.reset();
        if (loop.no_data) loop.repaint = true;
        loop.no_data = false;
        return;
    }
    if (!loop.no_data_due_us) {
        loop.no_data_due_us = now_us + NO_DATA_US + Micros{phase.settings.display_delay_ms} * 1000;
    }
    if (loop.no_data || now_us < *loop.no_data_due_us) return;
    loop.no_data = true;
    loop.repaint = true;
    phase.hooks.output.print("Warning - " + noDataLine(phase.link.device_name));
}

void showOverlay(LoopState& loop, std::optional<std::string> text) {
    if (loop.overlay == text) return;
    loop.overlay = std::move(text);
    loop.repaint = true;
}

// A completed menu screen shows at once. The screen still arriving shows
// once the adapter has been quiet for a frame, so that it is not drawn
// half-sent.
void updateOverlay(DisplayPhase& phase, const link::LinkRead& read, Micros now_us) {
    LoopState& loop = phase.loop;
    const bool allowed =
        phase.settings.show_menu && phase.input.stream().show_menu && !loop.disconnected;
    loop.menu_recheck_us.reset();
    if (!allowed) {
        showOverlay(loop, std::nullopt);
        return;
    }
    if (read.completed_screen) {
        showOverlay(loop, read.completed_screen);
    } else if (read.bytes == 0) {
        showOverlay(loop, phase.input.stream().menu.menu_data);
    }
    if (read.bytes > 0) loop.menu_recheck_us = now_us + FRAME_US;
}

// A broken save is what the author is looking at: its note comes first.
std::string statusLine(const DisplayPhase& phase) {
    if (!phase.loop.reload_note.empty()) return phase.loop.reload_note;
    if (phase.loop.disconnected) return disconnectedLine(phase.link.device_name);
    if (phase.loop.no_data) return noDataLine(phase.link.device_name);
    return phase.loop.mismatch_line;
}

// The X server copies only what is sent: a press sends its own few
// pixels, not the whole window.
void showChange(SDL_Window* window, const WindowChange& change) {
    if (!change) {
        SDL_UpdateWindowSurface(window);
    } else if (!SDL_RectEmpty(&*change)) {
        SDL_UpdateWindowSurfaceRects(window, &*change, 1);
    }
}

bool presentationWanted(const LoopState& loop) {
    return loop.compose || loop.compose_live || loop.repaint;
}

// What the controller or the window asked for is shown at once; what only
// the live items' clock asked for may wait.
bool controllerChanged(const LoopState& loop) {
    return loop.compose || loop.repaint;
}

void present(DisplayPhase& phase, Micros now_us) {
    LoopState& loop = phase.loop;
    const bool composed = loop.compose || loop.compose_live;
    const bool controller_changed = controllerChanged(loop);
    DrawContext context{phase.state, phase.settings, *phase.skin, *phase.background};
    const WindowLayers layers{composed, loop.disconnected, statusLine(phase),
                              loop.overlay ? &*loop.overlay : nullptr, loop.repaint};
    const WindowChange change = draw(context, layers);
    if (phase.state.gameDisplay) showChange(phase.window.get(), change);
    loop.compose = false;
    loop.compose_live = false;
    loop.repaint = false;
    loop.pump_events = true;
    loop.pacer.presented(now_us, controller_changed);
    if (phase.hooks.frame_observer) {
        phase.hooks.frame_observer(FrameView{*phase.skin, *phase.background, phase.settings,
                                             phase.state.gameDisplay, now_us,
                                             phase.state.composed.picture, composed});
    }
    // A tap drawn in this frame is released in the next.
    if (phase.skin->releaseLatches()) loop.compose = true;
}

std::optional<Micros> earliest(std::optional<Micros> a, std::optional<Micros> b) {
    if (a && b) return std::min(*a, *b);
    return a ? a : b;
}

void showReloadNote(LoopState& loop, const std::string& note) {
    if (loop.reload_note == note) return;
    loop.reload_note = note;
    loop.repaint = true;
}

// The new skin takes the old one's place: counters, the held buttons and
// the window size carry over, and the picture is composed anew from it.
void showReloadedSkin(DisplayPhase& phase, ReloadedSkin& fresh) {
    LoopState& loop = phase.loop;
    carryCounters(*phase.skin, *fresh.skin);
    carryInputs(*phase.skin, *fresh.skin);
    if (loop.newest_packet) fresh.skin->parsePacket(*loop.newest_packet);
    if (fresh.skin->console != phase.skin->console) {
        loop.length_watch = PacketLengthWatch(fresh.skin->console);
    }
    // The old picture borrows from the old skin, which may go below.
    phase.state.composed = ComposedPicture{};
    const WindowSize size = sizeAfterReload({phase.state.window_width, phase.state.window_height},
                                            *phase.background, *fresh.background);
    phase.skin = fresh.skin.get();
    phase.background = fresh.background;
    phase.reloader->keep(std::move(fresh.skin));
    if (phase.window) setWindowSize(phase, size.width, size.height);
    loop.compose = true;
    loop.repaint = true;
    if (phase.hooks.skin_reloaded) phase.hooks.skin_reloaded(*phase.skin);
}

// A save that breaks the skin keeps the last good one on screen, with a
// note saying what is wrong; the next good save clears it.
void reloadSkinWhenDue(DisplayPhase& phase, Micros now_us) {
    LoopState& loop = phase.loop;
    SkinReloader* reloader = phase.reloader.get();
    if (!reloader) return;
    if (loop.skin_files_changed) reloader->takeChanges(now_us);
    loop.skin_files_changed = false;
    if (!reloader->dueUs() || *reloader->dueUs() > now_us) return;
    ReloadedSkin fresh = reloader->reload(*phase.skin, phase.background->name);
    if (fresh.skin) showReloadedSkin(phase, fresh);
    showReloadNote(loop, fresh.problem);
    if (!fresh.problem.empty())
        phase.hooks.output.print("Warning - Reloading the skin: " + fresh.problem);
}

}  // namespace

void pumpEvents(LoopState& loop) {
    if (!loop.pump_events) return;
    SDL_PumpEvents();
    loop.pump_events = false;
}

Micros waitLength(std::optional<Micros> wake_us, Micros now_us) {
    const Micros longest_us = Micros{LONGEST_WAIT_MS} * 1000;
    return wake_us ? std::clamp<Micros>(*wake_us - now_us, 0, longest_us) : longest_us;
}

void runFrame(DisplayPhase& phase) {
    drainEvents(phase);
    const Micros now_us = phase.now();
    reloadSkinWhenDue(phase, now_us);
    const link::LinkRead read = phase.input.read(now_us);
    applyConnectionEvents(phase, read.events);
    applyPackets(phase, read.packets);
    watchForData(phase, read, now_us);
    updateOverlay(phase, read, now_us);
    const LoopState& loop = phase.loop;
    if (presentationWanted(loop) && loop.pacer.allows(now_us, controllerChanged(loop))) {
        present(phase, now_us);
    }
}

std::optional<Micros> nextScheduledUs(const DisplayPhase& phase) {
    const LoopState& loop = phase.loop;
    std::optional<Micros> wake = earliest(phase.input.wakeAt(), loop.menu_recheck_us);
    if (phase.reloader) wake = earliest(wake, phase.reloader->dueUs());
    if (!loop.no_data) wake = earliest(wake, loop.no_data_due_us);
    if (presentationWanted(loop)) {
        wake = earliest(wake, loop.pacer.nextAllowedUs(controllerChanged(loop)));
    }
    return wake;
}

int runDisplayPhase(link::LinkState& link, const DisplaySettings& settings, skin::Skin& skin,
                    const skin::Background& background, FrameLoopHooks hooks) {
    GraphicsLayer graphics(hooks.output);
    int status = 1;
    if (graphics.ok()) {
        DisplayPhase phase(link, settings, skin, background, std::move(hooks));
        if (openDisplayWindow(phase)) {
            while (!phase.closed) {
                runFrame(phase);
                if (!phase.closed) waitForWork(phase);
            }
            status = 0;
        }
    }
    // The port closes before the graphics layer shuts down, when `graphics`
    // goes out of scope.
    link.ser.reset();
    return status;
}

}  // namespace ostrel::display
