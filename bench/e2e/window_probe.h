#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <vector>

#include "scratch_skin.h"

// Watches one window of the X server: every time the program puts a frame
// into it (an X damage report), and the colour of single pixels and areas
// read back with XGetImage.
namespace ostrel::e2e {

class WindowProbe final {
public:
    // Opens its own connection to DISPLAY and subscribes to the window's
    // damage; throws when either is not possible.
    explicit WindowProbe(Window window);
    ~WindowProbe();
    WindowProbe(const WindowProbe&) = delete;
    WindowProbe& operator=(const WindowProbe&) = delete;

    // The connection's file descriptor, to wait on beside other work.
    int fd() const { return ConnectionNumber(display_); }

    // Handles the events that have arrived without waiting; returns how many
    // frames were put into the window since the last call. A frame is one
    // drawing request, which X reports as one or more rectangles.
    int takeFrames();

    Rgb pixel(int x, int y);
    // The area's pixels row by row; empty when the window cannot be read.
    std::vector<Rgb> area(const SDL_Rect& rect);

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    Damage damage_ = 0;
    int damage_event_base_ = 0;
};

}  // namespace ostrel::e2e
