/*
 * Turns connection events into console lines, remembering the last error printed and its time so
 * that quick repeats are dropped.
 */
#include "connection_notices.h"

namespace ostrel::link {

namespace {

std::string errorLine(const ConnectionEvent& event, const std::string& device_name) {
    if (event.kind == ConnectionEvent::Kind::Lost) {
        return "Error - Lost the adapter on " + device_name + ": " + event.error;
    }
    return "Error - Unable to reopen " + device_name + ": " + event.error;
}

}  // namespace

std::optional<std::string> ConnectionNotices::lineFor(const ConnectionEvent& event) {
    if (event.kind == ConnectionEvent::Kind::Reopened) {
        // No error was reported, so no recovery is announced.
        if (!failing_) return std::nullopt;
        failing_ = false;
        last_error_.clear();
        return "Reading " + device_name_ + " again";
    }
    const bool changed = !failing_ || event.error != last_error_;
    // The interval runs from the last printed line: after one at 2 s, the same error stays silent
    // until 7 s.
    if (!changed && event.at_us - last_printed_us_ < NOTICE_REPEAT_US) return std::nullopt;
    failing_ = true;
    last_error_ = event.error;
    last_printed_us_ = event.at_us;
    return errorLine(event, device_name_);
}

}  // namespace ostrel::link
