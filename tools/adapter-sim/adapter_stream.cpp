#include "adapter_stream.h"

#include <cmath>

#include "menu_screens.h"

namespace ostrel::adapter_sim {

std::string AdapterStream::due(double seconds) {
    if (plan_.mode == StreamPlan::Mode::play) return playDue(seconds);
    // Polls are numbered, not accumulated, so that poll k falls exactly at
    // k / poll_hz and phase boundaries land where they are asked for.
    const auto latest = static_cast<long>(std::floor(seconds * plan_.poll_hz));
    if (seconds < 0 || latest < next_poll_index_) return {};
    next_poll_index_ = latest + 1;
    const double poll_time = static_cast<double>(latest) / plan_.poll_hz;

    switch (plan_.mode) {
        case StreamPlan::Mode::demo:
            return demoPoll(poll_time);
        case StreamPlan::Mode::menu:
            return menuPoll(poll_time);
        case StreamPlan::Mode::menu_cycle:
            return cyclePoll(poll_time);
        case StreamPlan::Mode::play:
            break;
    }
    return {};
}

bool AdapterStream::finished() const {
    return plan_.mode == StreamPlan::Mode::play && !plan_.loop && next_step_ >= plan_.script.size();
}

std::string AdapterStream::demoPoll(double seconds) {
    return encodePacket(plan_.console, demoState(plan_.console, seconds)) + '\n';
}

// A screen goes out only when the cursor moves, as the adapter redraws its
// menu only on a key press; the line stays quiet in between.
std::string AdapterStream::menuPoll(double seconds) {
    const auto step = static_cast<long>(seconds / MENU_STEP_SECONDS);
    if (step == last_menu_step_) return {};
    last_menu_step_ = step;
    return menuScreen(static_cast<std::size_t>(step), plan_.menu_items);
}

std::string AdapterStream::cyclePoll(double seconds) {
    const bool menu_phase = static_cast<long>(seconds / plan_.menu_cycle_seconds) % 2 == 1;
    if (menu_phase != in_menu_) {
        in_menu_ = menu_phase;
        last_menu_step_ = -1;  // entering the menu shows it at once
    }
    return menu_phase ? menuPoll(seconds) : demoPoll(seconds);
}

std::string AdapterStream::playDue(double seconds) {
    std::string out;
    while (next_step_time_ <= seconds) {
        if (next_step_ >= plan_.script.size()) {
            if (!plan_.loop || plan_.script.empty()) return out;
            next_step_ = 0;
        }
        const PlayStep& step = plan_.script[next_step_++];
        if (step.kind == PlayStep::Kind::wait) {
            next_step_time_ += step.wait_ms / 1000.0;
            continue;
        }
        out += step.bits + '\n';
        next_step_time_ += 1.0 / plan_.poll_hz;
    }
    return out;
}

}  // namespace ostrel::adapter_sim
