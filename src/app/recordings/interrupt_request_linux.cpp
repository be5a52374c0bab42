/*
 * A SIGINT handler sets a flag that requested() polls; the constructor clears the flag before it
 * installs the handler, and the destructor puts back the action that was there before.
 */
#include <csignal>

#include "interrupt_request.h"

namespace ostrel::app {

namespace {

volatile std::sig_atomic_t interrupt_requested = 0;
struct sigaction previous_action {};

void onInterrupt(int) {
    interrupt_requested = 1;
}

}  // namespace

InterruptRequest::InterruptRequest() {
    interrupt_requested = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_action);
}

InterruptRequest::~InterruptRequest() {
    sigaction(SIGINT, &previous_action, nullptr);
}

bool InterruptRequest::requested() const {
    return interrupt_requested != 0;
}

}  // namespace ostrel::app
