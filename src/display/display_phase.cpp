/*
 * Sets up what one display window's frames share: the input source, its delay and the clock. A
 * hooked source or clock takes the place of the serial port or the steady clock.
 */
#include "display_phase.h"

#include <chrono>

namespace ostrel::display {

namespace {

// One of the two must exist; the constructor makes the serial source exactly when no other is
// hooked in.
link::InputSource& sourceOf(const FrameLoopHooks& hooks,
                            const std::unique_ptr<link::SerialSource>& serial) {
    if (hooks.source) return *hooks.source;
    return *serial;
}

}  // namespace

DisplayPhase::DisplayPhase(link::LinkState& link_state, const DisplaySettings& display_settings,
                           skin::Skin& current_skin, const skin::Background& current_background,
                           FrameLoopHooks frame_hooks)
    : link(link_state),
      settings(display_settings),
      skin(current_skin),
      background(current_background),
      hooks(std::move(frame_hooks)),
      serial(hooks.source ? nullptr : std::make_unique<link::SerialSource>(link_state)),
      input(sourceOf(hooks, serial), link::LinkSettings{display_settings.show_menu},
            Micros{display_settings.display_delay_ms} * 1000),
      loop(link_state.device_name, current_skin.console) {
    // Copied, so the hooks keep their own entries.
    state.extra_entries = hooks.menu_entries;
}

Micros DisplayPhase::now() const {
    // Without a hooked clock, the steady clock's time is cut to whole microseconds.
    if (hooks.clock) return hooks.clock();
    const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
}

}  // namespace ostrel::display
