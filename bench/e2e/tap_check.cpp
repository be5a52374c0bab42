#include "tap_check.h"

#include <poll.h>

#include <functional>

namespace ostrel::e2e {

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr int RELEASED_AFTER_RAPID_TAP = 3;
constexpr milliseconds SPACED_GAP_MIN{45};
constexpr milliseconds SPACED_GAP_MAX{65};
constexpr milliseconds SETTLE{400};  // released packets after a run, before the count is read

// The "a" states of one run, packet by packet.
using TapScript = std::vector<bool>;

TapScript rapidScript(int taps) {
    TapScript script;
    for (int i = 0; i < taps; ++i) {
        script.push_back(true);
        script.insert(script.end(), RELEASED_AFTER_RAPID_TAP, false);
    }
    return script;
}

TapScript spacedScript(int taps, nanoseconds packet_time, std::mt19937& random) {
    std::uniform_int_distribution<long long> gap(SPACED_GAP_MIN.count(), SPACED_GAP_MAX.count());
    TapScript script;
    for (int i = 0; i < taps; ++i) {
        script.push_back(true);
        const auto released = milliseconds(gap(random)) / packet_time;
        script.insert(script.end(), static_cast<std::size_t>(released), false);
    }
    return script;
}

void appendSettle(TapScript& script, nanoseconds packet_time) {
    script.insert(script.end(), static_cast<std::size_t>(SETTLE / packet_time), false);
}

// What the frames showed while a script played.
struct FramesSeen {
    long frames = 0;
    long pressed = 0;  // frames showing "a"
    int episodes = 0;  // runs of consecutive frames showing "a"
    // Reads made only after two or more frames had come: the harness was
    // kept off the cores for a frame, and a tap's only frame may have gone
    // by unread.
    int late_reads = 0;
};

// Writes the script at the line rate and reads "a" in every frame.
FramesSeen play(StreamContext& context, const TapScript& script) {
    const nanoseconds period = packetTime(context.console);
    FramesSeen seen;
    bool last_shown = false;
    Clock::time_point next_packet = Clock::now();
    std::size_t index = 0;
    while (index < script.size()) {
        const Clock::time_point now = Clock::now();
        if (now >= next_packet) {
            context.line.write(packetFor(context.console, PadState{script[index++], 0}));
            next_packet += period;
            // Behind by more than a packet: a fresh grid rather than a burst.
            if (next_packet < now - period) next_packet = now + period;
            continue;
        }
        if (const int frames = context.probe.takeFrames(); frames > 0) {
            seen.late_reads += frames > 1;
            const bool shown =
                context.probe.pixel(context.layout.a_probe_x, context.layout.a_probe_y) ==
                context.layout.a_pressed;
            ++seen.frames;
            seen.pressed += shown;
            seen.episodes += shown && !last_shown;
            last_shown = shown;
            continue;
        }
        const nanoseconds left = next_packet - now;
        const timespec timeout{0, static_cast<long>(left.count())};
        pollfd server{context.probe.fd(), POLLIN, 0};
        ppoll(&server, 1, &timeout, nullptr);
    }
    return seen;
}

}  // namespace

TapResult runTaps(StreamContext& context, CounterReader& counter, int taps) {
    const Clock::time_point start = Clock::now();
    const nanoseconds packet_time = packetTime(context.console);
    TapResult result;
    result.console = context.console;
    result.taps = taps;

    // Released packets first: on a line that was silent, the first line feed
    // only ends a line of unknown start, so a tap in it could not count.
    TapScript rapid;
    appendSettle(rapid, packet_time);
    const TapScript taps_run = rapidScript(taps);
    rapid.insert(rapid.end(), taps_run.begin(), taps_run.end());
    appendSettle(rapid, packet_time);
    const FramesSeen rapid_seen = play(context, rapid);
    result.rapid_frames_pressed =
        rapid_seen.frames ? static_cast<double>(rapid_seen.pressed) / rapid_seen.frames : 0;
    result.rapid_count = counter.read(context.probe, context.layout.counter_area, taps, 4L * taps);

    TapScript spaced = spacedScript(taps, packet_time, context.random);
    appendSettle(spaced, packet_time);
    const FramesSeen spaced_seen = play(context, spaced);
    result.spaced_seen = spaced_seen.episodes;
    result.spaced_late_reads = spaced_seen.late_reads;
    result.spaced_count =
        counter.read(context.probe, context.layout.counter_area, 2L * taps, 4L * taps);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

}  // namespace ostrel::e2e
