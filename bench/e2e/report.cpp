/*
 * Condenses the raw results of streams and taps into figures, prints them one line at a time and
 * judges them against fixed limits. A run's results are printed as they come, then gathered in a
 * Figures for the closing table. Both the stream line and the latency verdicts get their numbers
 * from summarise(), so they agree. One Verdicts object lives through the table and carries the
 * count that becomes the return value; a figure that is absent adds to it just as a failed one
 * does.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "measures.h"

namespace ostrel::e2e {

namespace {

// Sorts behind every finite latency, so a percentile that lands among the misses fails any `<=`
// limit instead of flattering the result.
constexpr double MISSED = std::numeric_limits<double>::infinity();

// Prints each verdict as it is reached and keeps the running total, so a target must be judged
// once only or it counts twice.
struct Verdicts {
    int not_met = 0;

    void judge(bool met, const std::string& target, const std::string& seen) {
        if (!met) ++not_met;
        std::printf("  %-8s %-52s %s\n", met ? "met" : "NOT MET", target.c_str(), seen.c_str());
    }
    void absent(const std::string& target) {
        ++not_met;
        std::printf("  %-8s %-52s %s\n", "NOT RUN", target.c_str(), "");
    }
};

// The pattern may take at most two doubles. Both are passed each time, and printf ignores the one
// a shorter pattern leaves over. Text beyond 95 characters is cut off.
std::string format(const char* pattern, double a, double b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

void judgeLatency(Verdicts& verdicts, const std::optional<StreamResult>& stream,
                  const std::string& name, double median_max, double p99_max) {
    const std::string target = name + ": median <= " + format("%.0f", median_max) +
                               " ms, p99 <= " + format("%.0f", p99_max) + " ms";
    if (!stream) return verdicts.absent(target);
    const LatencySummary s = summarise(*stream);
    // A stream without a single seen toggle is not met, whatever the percentiles of an empty list
    // come to.
    verdicts.judge(s.samples > 0 && s.median <= median_max && s.p99 <= p99_max, target,
                   format("median %.2f, p99 %.2f", s.median, s.p99));
}

void judgeCpu(Verdicts& verdicts, const std::optional<StreamResult>& stream,
              const std::string& target, double max_percent) {
    if (!stream) return verdicts.absent(target);
    // Only the program's own share is judged; those of the X server and the harness are printed
    // for information.
    verdicts.judge(stream->cpu.program <= max_percent, target,
                   format("%.2f %% of a core", stream->cpu.program));
}

// Gives two verdicts per console: the count the program shows, and the taps seen in its frames.
void judgeTaps(Verdicts& verdicts, const TapResult& taps) {
    const std::string console(common::consoleInfo(taps.console).label);
    const long n = taps.taps;
    const auto text = [](const std::optional<long>& count) {
        return count ? std::to_string(*count) : std::string("unreadable");
    };
    // The count runs on from the first run into the second, hence 2 * n: 50 taps want 50, then
    // 100. An unreadable count is an empty optional, which equals no number, so it fails here.
    verdicts.judge(taps.rapid_count == n && taps.spaced_count == 2 * n,
                   "taps " + console + ": " + std::to_string(n) + " counted exactly",
                   "counter " + text(taps.rapid_count) + " (want " + std::to_string(n) +
                       "), then " + text(taps.spaced_count) + " (want " + std::to_string(2 * n) +
                       ")");
    // A tap not seen is the window's fault only if the harness read every
    // frame in time: each late read may have let one tap's frame go by.
    const int unseen = n - taps.spaced_seen;
    // With 48 of 50 taps seen, 2 are unseen: two late reads excuse them, one does not.
    std::string seen = std::to_string(taps.spaced_seen) + " of " + std::to_string(n) + " seen";
    if (unseen > 0) seen += ", " + std::to_string(taps.spaced_late_reads) + " late reads";
    verdicts.judge(unseen <= taps.spaced_late_reads,
                   "taps " + console + ": every tap drawn in a frame", seen);
}

}  // namespace

LatencySummary summarise(const StreamResult& stream) {
    std::vector<double> sorted = stream.latencies_ms;
    // Misses join the list before sorting, so they weigh on every percentile: with 90 seen and 10
    // missed, p95 falls among the misses. The count must not be negative, as the cast would make
    // it huge.
    sorted.insert(sorted.end(), static_cast<std::size_t>(stream.missed), MISSED);
    std::sort(sorted.begin(), sorted.end());
    LatencySummary summary;
    // Counts seen toggles only; the misses are kept apart, although the percentiles cover both.
    summary.samples = static_cast<int>(stream.latencies_ms.size());
    summary.missed = stream.missed;
    summary.median = percentile(sorted, 0.5);
    summary.p95 = percentile(sorted, 0.95);
    summary.p99 = percentile(sorted, 0.99);
    summary.max = sorted.empty() ? MISSED : sorted.back();
    return summary;
}

void printStream(const StreamResult& stream) {
    std::printf("%-14s", stream.name.c_str());
    // An idle stream has neither samples nor misses, and its line goes without the latency part.
    if (!stream.latencies_ms.empty() || stream.missed > 0) {
        const LatencySummary s = summarise(stream);
        std::printf(" samples %4d missed %2d  median %6.2f  p95 %6.2f  p99 %6.2f  max %6.2f ms ",
                    s.samples, s.missed, s.median, s.p95, s.p99, s.max);
    }
    std::printf(" frames %5.1f/s  CPU program %5.2f %%  X server %5.2f %%  harness %5.2f %%",
                stream.frames_per_second, stream.cpu.program, stream.cpu.server,
                stream.cpu.harness);
    if (stream.lost_writes > 0) std::printf("  lost writes %d", stream.lost_writes);
    for (pid_t pid : stream.other_readers) {
        std::printf("  SPOILT: process %d also holds the line open", static_cast<int>(pid));
    }
    std::printf("  [%.0f s, %ld packets, load %s]\n", stream.seconds, stream.packets,
                stream.load.c_str());
    // Redirected output is buffered in blocks; flushing shows each line as soon as its stream
    // ends.
    std::fflush(stdout);
}

void printTaps(const TapResult& taps) {
    const auto text = [](const std::optional<long>& count) {
        return count ? std::to_string(*count) : std::string("unreadable");
    };
    // The strings made for c_str() are temporaries that live until printf returns. The pressed
    // share is a fraction from 0 to 1, hence the factor of 100.
    std::printf(
        "taps %-9s %d taps: counter %s after back-to-back, %s after spaced; "
        "%d spaced taps seen (%d late reads); %.0f %% of back-to-back frames showed a press  "
        "[%.0f s]\n",
        std::string(common::consoleInfo(taps.console).label).c_str(), taps.taps,
        text(taps.rapid_count).c_str(), text(taps.spaced_count).c_str(), taps.spaced_seen,
        taps.spaced_late_reads, 100 * taps.rapid_frames_pressed, taps.seconds);
    std::fflush(stdout);
}

// With nothing run at all the result is 10: three latency targets, the busy frame rate, the
// delayed stream, the taps and four CPU targets.
int printTargets(const Figures& figures) {
    std::printf("\nTargets:\n");
    Verdicts verdicts;
    judgeLatency(verdicts, figures.steady, "steady", 2, 5);
    judgeLatency(verdicts, figures.console, "console", 2, 5);
    judgeLatency(verdicts, figures.busy, "busy", 10, 18);
    if (figures.busy) {
        verdicts.judge(figures.busy->frames_per_second <= 60, "busy: frames <= 60 per second",
                       format("%.1f per second", figures.busy->frames_per_second));
    } else {
        // A missing busy stream counts twice, once for its latency and once here.
        verdicts.absent("busy: frames <= 60 per second");
    }
    if (figures.delayed) {
        const LatencySummary s = summarise(*figures.delayed);
        // The median is held from both sides, 98 to 102 ms, since a frame shown too early is as
        // wrong as a late one. An endless median fails too.
        verdicts.judge(s.samples > 0 && std::abs(s.median - 100) <= 2 && s.p99 <= 105,
                       "delayed: median 100 +- 2 ms, p99 <= 105 ms",
                       format("median %.2f, p99 %.2f", s.median, s.p99));
    } else {
        verdicts.absent("delayed: median 100 +- 2 ms, p99 <= 105 ms");
    }
    for (const TapResult& taps : figures.taps) judgeTaps(verdicts, taps);
    // The loop prints nothing for an empty list, so this line keeps skipped taps from passing
    // unnoticed.
    if (figures.taps.empty()) verdicts.absent("taps: counted exactly and drawn");
    judgeCpu(verdicts, figures.idle_small, "CPU idle, " + figures.small_skin + ": <= 1 %", 1);
    judgeCpu(verdicts, figures.idle_large, "CPU idle, 1920x1080: <= 1 %", 1);
    judgeCpu(verdicts, figures.steady, "CPU steady, " + figures.small_skin + ": <= 5 %", 5);
    judgeCpu(verdicts, figures.steady_large, "CPU steady, 1920x1080: <= 15 %", 15);
    std::printf("%d target(s) not met\n", verdicts.not_met);
    return verdicts.not_met;
}

}  // namespace ostrel::e2e
