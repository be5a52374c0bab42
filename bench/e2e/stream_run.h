#pragma once

#include <sys/types.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "adapter_line.h"
#include "scratch_skin.h"
#include "window_probe.h"

// Streams played into a running program while its window is watched: the
// press-to-pixel latency of one button, the frames put on screen, and the
// CPU that the program and the X server spend meanwhile.
namespace ostrel::e2e {

// Everything a stream acts on; owned by the caller.
struct StreamContext {
    AdapterLine& line;
    WindowProbe& probe;
    const SkinLayout& layout;
    Console console;
    pid_t program_pid;
    pid_t server_pid;  // the X server, or 0 when it is not ours
    std::mt19937& random;
};

enum class Pacing {
    LineRate,      // packets back to back, as fast as 115200 baud carries them
    ConsoleFrame,  // one packet each 1/60 s, as a console polling once a video frame
};

struct StreamPlan {
    std::string name;
    Pacing pacing = Pacing::LineRate;
    bool wobble = false;  // the stick moves in every packet, so no two packets are alike
    std::chrono::milliseconds duration{30000};
    // A toggle not seen on screen by then is counted as missed.
    std::chrono::milliseconds sample_timeout{500};
};

// Shares of one core over the measured time, in percent.
struct CpuShares {
    double program = 0;
    double server = 0;
    double harness = 0;
};

struct StreamResult {
    std::string name;
    std::vector<double> latencies_ms;  // packet written to changed pixel read back
    int missed = 0;
    long packets = 0;
    int lost_writes = 0;  // packets the full terminal buffer refused
    double seconds = 0;
    double frames_per_second = 0;
    CpuShares cpu;
    std::string load;                  // /proc/loadavg when the stream started
    std::vector<pid_t> other_readers;  // processes besides the program holding the line open
};

// Plays `plan` after one second of warm-up that is not measured.
StreamResult runStream(StreamContext& context, const StreamPlan& plan);

// No packets at all for `duration`: only frames and CPU.
StreamResult runIdle(StreamContext& context, std::chrono::milliseconds duration);

// The first line of /proc/loadavg.
std::string loadAverage();

// Meters the CPU of the program, the X server and the harness itself.
class CpuMeter final {
public:
    explicit CpuMeter(const StreamContext& context);
    CpuShares sharesSinceStart() const;

private:
    pid_t program_, server_;
    double program_start_, server_start_, harness_start_;
    Clock::time_point wall_start_;
};

}  // namespace ostrel::e2e
