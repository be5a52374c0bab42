#pragma once

// Ctrl+C asks a long command (a render) to stop for as long as an
// InterruptRequest lives, instead of ending the program; a second Ctrl+C
// meanwhile still only asks. One lives at a time. The platform's: a signal
// handler on Linux, a console control handler on Windows.
namespace ostrel::app {

class InterruptRequest final {
public:
    InterruptRequest();
    ~InterruptRequest();
    InterruptRequest(const InterruptRequest&) = delete;
    InterruptRequest& operator=(const InterruptRequest&) = delete;

    bool requested() const;
};

}  // namespace ostrel::app
