#include <gtest/gtest.h>

#include <deque>

#include "display/frame_pacer.h"

namespace ostrel::display {
namespace {

using link::Micros;

// Runs a loop that wants a presentation at every millisecond for `seconds`
// and presents whenever the pacer allows; `controller_changes(t)` says
// whether the controller changed at that moment. Returns the moments shown.
template <typename ControllerChanges>
std::vector<Micros> presentations(double seconds, ControllerChanges controller_changes) {
    FramePacer pacer;
    std::vector<Micros> shown;
    bool controller_pending = false;
    for (Micros now = 0; now < static_cast<Micros>(seconds * 1e6); now += 1000) {
        controller_pending = controller_pending || controller_changes(now);
        if (!pacer.allows(now, controller_pending)) continue;
        pacer.presented(now, controller_pending);
        shown.push_back(now);
        controller_pending = false;
    }
    return shown;
}

int mostInAnySecond(const std::vector<Micros>& shown) {
    std::deque<Micros> window;
    std::size_t most = 0;
    for (const Micros at : shown) {
        window.push_back(at);
        while (at - window.front() >= 1'000'000) window.pop_front();
        most = std::max(most, window.size());
    }
    return static_cast<int>(most);
}

TEST(FramePacer, NeverMoreThanSixtyInAnySecondWhateverAsks) {
    const auto every_packet = [](Micros) { return true; };
    const auto clock_only = [](Micros) { return false; };
    const auto now_and_then = [](Micros now) { return now % 37'000 == 0; };
    for (const auto& shown : {presentations(5, every_packet), presentations(5, clock_only),
                              presentations(5, now_and_then)}) {
        EXPECT_LE(mostInAnySecond(shown), 60);
        EXPECT_GE(shown.size(), 5u * 55u) << "the loop must not starve";
    }
}

// The live items' clock asks at every millisecond; a press a frame or more
// after the last one is shown in the same millisecond it arrives.
TEST(FramePacer, APressNeverWaitsBehindAClockRedraw) {
    for (const Micros gap : {Micros{17'000}, Micros{23'000}, Micros{40'000}, Micros{250'000}}) {
        FramePacer pacer;
        Micros next_press = gap;
        for (Micros now = 0; now < 3'000'000; now += 1000) {
            const bool press = now == next_press;
            if (!pacer.allows(now, press)) {
                ASSERT_FALSE(press) << "a press " << gap << " us after the last waited at " << now;
                continue;
            }
            pacer.presented(now, press);
            if (press) next_press += gap;
        }
    }
}

}  // namespace
}  // namespace ostrel::display
