#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "packet_generator.h"
#include "play_file.h"

// What the adapter hands to its serial line, as a function of time since it
// started. Pure: the caller supplies the time and paces the bytes.
namespace ostrel::adapter_sim {

// A real adapter polls the controller about 60 times a second and sends one
// packet per poll.
inline constexpr double DEFAULT_POLL_HZ = 60.0;
// The simulated user moves the menu cursor this often.
inline constexpr double MENU_STEP_SECONDS = 0.5;

struct StreamPlan {
    enum class Mode { demo, play, menu, menu_cycle };
    Mode mode = Mode::demo;
    Console console = Console::gamecube;
    double poll_hz = DEFAULT_POLL_HZ;
    std::vector<PlayStep> script{};  // play: the steps, in order
    bool loop = false;               // play: start again after the last step
    std::size_t menu_items = 5;
    double menu_cycle_seconds = 5.0;  // menu_cycle: length of each phase
};

class AdapterStream final {
public:
    explicit AdapterStream(StreamPlan plan) : plan_(std::move(plan)) {}

    // The bytes that became due since the previous call, up to `seconds`.
    // Missed demo polls are not made up for, as a real adapter would not;
    // script steps are never skipped.
    std::string due(double seconds);

    // A script without loop has sent its last step.
    bool finished() const;

private:
    std::string demoPoll(double seconds);
    std::string menuPoll(double seconds);
    std::string cyclePoll(double seconds);
    std::string playDue(double seconds);

    StreamPlan plan_;
    long next_poll_index_ = 0;
    double next_step_time_ = 0;
    std::size_t next_step_ = 0;
    long last_menu_step_ = -1;
    bool in_menu_ = false;
};

}  // namespace ostrel::adapter_sim
