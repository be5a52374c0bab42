#include <windows.h>

#include <atomic>

#include "interrupt_request.h"

namespace ostrel::app {

namespace {

std::atomic<bool> interrupt_requested{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupt_requested = true;
    return TRUE;
}

}  // namespace

InterruptRequest::InterruptRequest() {
    interrupt_requested = false;
    SetConsoleCtrlHandler(onControl, TRUE);
}

InterruptRequest::~InterruptRequest() {
    SetConsoleCtrlHandler(onControl, FALSE);
}

bool InterruptRequest::requested() const {
    return interrupt_requested;
}

}  // namespace ostrel::app
