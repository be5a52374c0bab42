#include "stream_run.h"

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "measures.h"
#include "program_run.h"

namespace ostrel::e2e {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds CONSOLE_FRAME{16'666'667};
constexpr milliseconds WARM_UP{1000};
constexpr milliseconds TOGGLE_EVERY_MIN{90};
constexpr milliseconds TOGGLE_EVERY_MAX{110};

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double harnessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sleeps until `deadline` or until the X server sends something.
void waitForServerOr(int fd, Clock::time_point deadline) {
    const nanoseconds left = std::max(nanoseconds(0), deadline - Clock::now());
    const timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000),
                           static_cast<long>(left.count() % 1'000'000'000)};
    pollfd server{fd, POLLIN, 0};
    ppoll(&server, 1, &timeout, nullptr);
}

std::vector<pid_t> otherReaders(const StreamContext& context) {
    return otherHolders(context.line.devicePath(), {getpid(), context.program_pid});
}

nanoseconds uniformBetween(std::mt19937& random, nanoseconds low, nanoseconds high) {
    std::uniform_int_distribution<long long> pick(low.count(), high.count());
    return nanoseconds(pick(random));
}

// A toggle written and not yet seen on screen.
struct PendingToggle {
    Clock::time_point written_at;
    bool pressed;  // the state the button should show
};

// One stream: writes packets on their grid, toggles the button on its
// schedule, and reads the button's pixel each time the program puts a frame
// on screen.
class StreamDriver final {
public:
    StreamDriver(StreamContext& context, const StreamPlan& plan)
        : context_(context),
          plan_(plan),
          period_(plan.pacing == Pacing::LineRate ? packetTime(context.console) : CONSOLE_FRAME) {}

    StreamResult run() {
        const Clock::time_point start = Clock::now();
        next_packet_ = start;
        next_toggle_ = start + WARM_UP;
        loopUntil(start + WARM_UP, /*measuring=*/false);

        result_ = StreamResult{};
        result_.name = plan_.name;
        result_.load = loadAverage();
        const CpuMeter meter(context_);
        const Clock::time_point measured_from = Clock::now();
        loopUntil(measured_from + plan_.duration, /*measuring=*/true);
        result_.seconds = secondsBetween(measured_from, Clock::now());
        result_.cpu = meter.sharesSinceStart();
        result_.frames_per_second = frames_ / result_.seconds;
        // A toggle still on its way gets its time to show like any other;
        // with a display delay the last one always is.
        if (pending_)
            loopUntil(pending_->written_at + plan_.sample_timeout + milliseconds(1), false);
        if (pending_) ++result_.missed;
        result_.other_readers = otherReaders(context_);
        return result_;
    }

private:
    void loopUntil(Clock::time_point end, bool measuring) {
        measuring_ = measuring;
        frames_ = 0;
        for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
            if (now >= next_packet_) {
                writePacket(now);
                continue;
            }
            const int frames = context_.probe.takeFrames();
            if (frames > 0) {
                frames_ += frames;
                if (pending_ || resyncing_) checkPixel();
                continue;
            }
            dropExpired(now);
            waitForServerOr(context_.probe.fd(), std::min(next_packet_, end));
        }
    }

    void writePacket(Clock::time_point now) {
        // One toggle at a time: with two on their way, a frame showing "pressed"
        // could answer either, and a skipped state would shift every later match.
        const bool toggle = measuring_ && !pending_ && !resyncing_ && now >= next_toggle_;
        if (toggle) pad_.a_pressed = !pad_.a_pressed;
        if (plan_.wobble) pad_.stick_x = static_cast<int>((++wobble_step_ * 7) % 201) - 100;
        if (!context_.line.write(packetFor(context_.console, pad_))) ++result_.lost_writes;
        const Clock::time_point written_at = Clock::now();
        ++result_.packets;

        next_packet_ += period_;
        // A writer that fell behind starts a fresh grid rather than bursting.
        if (next_packet_ < written_at - period_) next_packet_ = written_at + period_;
        if (!toggle) return;
        pending_ = PendingToggle{written_at, pad_.a_pressed};
        next_toggle_ =
            written_at + uniformBetween(context_.random, TOGGLE_EVERY_MIN, TOGGLE_EVERY_MAX);
        // A new phase of the packet grid against the program's frames for
        // every sample: a pause of up to one packet slot.
        next_packet_ += uniformBetween(context_.random, nanoseconds(0), period_);
    }

    void checkPixel() {
        const bool shown =
            context_.probe.pixel(context_.layout.a_probe_x, context_.layout.a_probe_y) ==
            context_.layout.a_pressed;
        const Clock::time_point seen_at = Clock::now();
        if (resyncing_) {
            resyncing_ = shown != pad_.a_pressed;
            return;
        }
        if (shown != pending_->pressed) return;
        const auto latency = seen_at - pending_->written_at;
        result_.latencies_ms.push_back(std::chrono::duration<double, std::milli>(latency).count());
        pending_.reset();
    }

    void dropExpired(Clock::time_point now) {
        if (pending_ && now - pending_->written_at > plan_.sample_timeout) {
            ++result_.missed;
            pending_.reset();
            // The next toggle waits until the screen shows the current state,
            // or it would be answered at once by this late one.
            resyncing_ = true;
        }
    }

    StreamContext& context_;
    const StreamPlan& plan_;
    const nanoseconds period_;
    StreamResult result_;
    PadState pad_;
    long wobble_step_ = 0;
    std::optional<PendingToggle> pending_;
    bool resyncing_ = false;
    Clock::time_point next_packet_, next_toggle_;
    long frames_ = 0;
    bool measuring_ = false;
};

}  // namespace

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string line;
    std::getline(file, line);
    return line;
}

CpuMeter::CpuMeter(const StreamContext& context)
    : program_(context.program_pid),
      server_(context.server_pid),
      program_start_(cpuSeconds(program_)),
      server_start_(server_ ? cpuSeconds(server_) : 0),
      harness_start_(harnessCpuSeconds()),
      wall_start_(Clock::now()) {}

CpuShares CpuMeter::sharesSinceStart() const {
    const double wall = secondsBetween(wall_start_, Clock::now());
    CpuShares shares;
    shares.program = 100 * (cpuSeconds(program_) - program_start_) / wall;
    shares.server = server_ ? 100 * (cpuSeconds(server_) - server_start_) / wall : 0;
    shares.harness = 100 * (harnessCpuSeconds() - harness_start_) / wall;
    return shares;
}

StreamResult runStream(StreamContext& context, const StreamPlan& plan) {
    return StreamDriver(context, plan).run();
}

StreamResult runIdle(StreamContext& context, milliseconds duration) {
    StreamResult result;
    result.name = "idle";
    result.load = loadAverage();
    const CpuMeter meter(context);
    const Clock::time_point start = Clock::now();
    long frames = 0;
    for (Clock::time_point now = start; now < start + duration; now = Clock::now()) {
        frames += context.probe.takeFrames();
        waitForServerOr(context.probe.fd(), start + duration);
    }
    result.seconds = secondsBetween(start, Clock::now());
    result.cpu = meter.sharesSinceStart();
    result.frames_per_second = frames / result.seconds;
    result.other_readers = otherReaders(context);
    return result;
}

}  // namespace ostrel::e2e
