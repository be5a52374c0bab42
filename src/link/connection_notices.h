#pragma once

#include <optional>
#include <string>

#include "micros.h"
#include "source_read.h"

namespace ostrel::link {

// How often a persisting connection error is repeated on the console.
inline constexpr Micros NOTICE_REPEAT_US = 5'000'000;

// Console lines about the adapter's connection, so that an unplugged
// adapter is reported without flooding the console: an error with the port
// name when it first occurs and whenever its text changes, the same error
// again at most every NOTICE_REPEAT_US while it persists, and one line when
// reading resumes.
class ConnectionNotices final {
public:
    explicit ConnectionNotices(std::string device_name) : device_name_(std::move(device_name)) {}

    // The line to print for `event`, or none when it would only repeat.
    std::optional<std::string> lineFor(const ConnectionEvent& event);

private:
    std::string device_name_;
    bool failing_ = false;
    std::string last_error_;
    Micros last_printed_us_ = 0;
};

}  // namespace ostrel::link
