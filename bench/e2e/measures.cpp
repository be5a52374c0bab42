/*
 * Reads a process's CPU time from /proc and picks percentiles from values the caller has already
 * sorted.
 */
#include "measures.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

namespace ostrel::e2e {

double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in brackets may hold spaces; fields are counted after it.
    const std::size_t end_of_name = text.rfind(')');
    // A process that has ended leaves no text to parse and counts as 0 seconds.
    if (end_of_name == std::string::npos) return 0;
    // Skipping the bracket and the space makes the first token field 3, where the loop starts
    // counting.
    std::istringstream fields(text.substr(end_of_name + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14) utime = std::stoll(field);
        if (number == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return std::numeric_limits<double>::infinity();
    // For five values and a share of 0.5, 2.5 rounds up to rank 3, index 2. The clamp turns rank 0
    // into 1.
    const auto rank = static_cast<std::size_t>(std::ceil(share * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace ostrel::e2e
