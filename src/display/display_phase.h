#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/console.h"
#include "common/paths.h"
#include "common/sdl_handles.h"
#include "console_mismatch.h"
#include "display_state.h"
#include "frame_pacer.h"
#include "link/connection_notices.h"
#include "link/link_input.h"
#include "link/serial_link.h"
#include "skin/skin.h"
#include "skin_reload.h"

// How to plug into the frame loop. The loop reads its bytes from a
// link::InputSource: the adapter's serial port unless FrameLoopHooks::source
// names another (a recording played back produces time-stamped chunks the
// same way, and can offer a descriptor to poll or a wakeAt() moment for its
// next chunk). Received chunks pass the display delay, then the framing; every
// controller packet is applied to the skin in arrival order and handed to
// `packet_observer` (its bits as "0"/"1" text and its arrival in
// microseconds on `clock`, after the delay). Right after each presentation
// `frame_observer` sees exactly the skin state that was drawn, taps still
// latched, so an offscreen renderer composing from it draws the same
// picture. `clock` replaces the monotonic clock (microseconds) for tests.
// The loop's console lines (connection notices, warnings, and with debug
// lines on every packet) go to `output`, which every caller names.
namespace ostrel::display {

using link::Micros;

// What was just presented.
struct FrameView {
    const skin::Skin& skin;
    const skin::Background& background;
    const DisplaySettings& settings;
    const SDL_Surface* window_surface;  // as presented; null without a window surface
    Micros presented_us;
    const DisplayList& picture;  // the picture as composed, borrowing from the skin
    bool picture_changed;        // composed anew for this presentation
};

using PacketObserver = std::function<void(std::string_view bits, Micros arrival_us)>;
using FrameObserver = std::function<void(const FrameView& frame)>;
using MonotonicClock = std::function<Micros()>;
// Told of the skin now shown after its files were saved and loaded again.
using SkinObserver = std::function<void(skin::Skin& skin)>;

struct FrameLoopHooks {
    explicit FrameLoopHooks(common::Output console) : output(std::move(console)) {}

    link::InputSource* source = nullptr;  // not owned; the serial port when null
    PacketObserver packet_observer;
    FrameObserver frame_observer;
    MonotonicClock clock;                 // std::chrono::steady_clock when empty
    std::vector<MenuEntry> menu_entries;  // right-click menu entries after the first
    SkinObserver skin_reloaded;
    common::Output output;
    common::ResourceFiles resources = common::besideProgram();  // the icon and the font
};

// The loop's bookkeeping between wakes.
struct LoopState {
    LoopState(const std::string& device_name, common::Console skin_console)
        : notices(device_name), length_watch(skin_console) {}

    FramePacer pacer;
    bool compose = true;        // the controller's state changed since the last presentation
    bool compose_live = false;  // only the live items' clock moved: the history's count, the trails
    bool repaint = true;        // the window must be painted and presented again
    std::optional<std::string> overlay;     // the adapter-menu text on screen
    std::optional<Micros> menu_recheck_us;  // look for a quiet adapter then
    int pointer_menu_entry = -1;            // as the open menu was last drawn; -1 off it
    bool disconnected = false;
    std::optional<std::string> newest_packet;
    std::string mismatch_line;  // empty while packets fit the skin
    std::string reload_note;    // why the last save of the skin was not shown; empty when it was
    bool skin_files_changed = false;  // the skin's folder watch woke the loop
    // A port that never sends may be the wrong port: from the first frame,
    // when the note saying so is due, until the first byte arrives.
    std::optional<Micros> no_data_due_us;
    bool heard = false;    // a byte has arrived from the serial port
    bool no_data = false;  // the note is on
    // The X connection may have something for SDL: it woke the loop, the
    // loop spoke to the server, or the wait ended without the port. A wake
    // for the port alone spares asking the server.
    bool pump_events = true;
    link::ConnectionNotices notices;
    PacketLengthWatch length_watch;
};

// One open display window and everything its frames read and write. The
// references must outlive it; the window, fonts and serial source are its
// own. `skin` and `background` start as the caller's and change when the
// skin is loaded again after a save (settings.reload_skins); the skins
// loaded then are the reloader's.
struct DisplayPhase {
    DisplayPhase(link::LinkState& link_state, const DisplaySettings& display_settings,
                 skin::Skin& current_skin, const skin::Background& current_background,
                 FrameLoopHooks frame_hooks);

    Micros now() const;

    link::LinkState& link;
    const DisplaySettings& settings;
    skin::Skin* skin;
    const skin::Background* background;
    FrameLoopHooks hooks;
    std::unique_ptr<SkinReloader> reloader;      // null when skins are not reloaded
    std::unique_ptr<link::SerialSource> serial;  // when no other source is hooked in
    link::LinkInput input;
    LoopState loop;
    DisplayState state;
    common::WindowPtr window;
    int x_connection = -1;  // the X server's descriptor; -1 without X
    bool closed = false;    // a quit request was handled
};

}  // namespace ostrel::display
