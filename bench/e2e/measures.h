#pragma once

#include <sys/types.h>

#include <vector>

// The two measures every figure of the latency tools is made of, so that
// the harness and the floor under it count alike.
namespace ostrel::e2e {

// CPU time used by a process so far (user and system), in seconds.
double cpuSeconds(pid_t pid);

// The nearest-rank percentile (`share` 0.5 for the median) of sorted
// values; infinity when there are none.
double percentile(const std::vector<double>& sorted, double share);

}  // namespace ostrel::e2e
