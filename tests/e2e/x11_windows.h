#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/sdl_handles.h"

// The test's view of the X server the program draws on (DISPLAY).
namespace ostrel::e2e {

using WindowId = unsigned long;

// Mapped top-level windows whose title matches the extended regular expression.
std::vector<WindowId> findWindows(const std::string& title_pattern);

// The first window matching within `timeout`, or absent.
std::optional<WindowId> waitForWindow(const std::string& title_pattern,
                                      std::chrono::milliseconds timeout);

std::string windowTitle(WindowId window);

// Asks the window to close as its close control would: the WM_DELETE_WINDOW
// message that a window manager sends (the test server runs none).
void requestClose(WindowId window);

// Puts the window above its siblings, so that a capture of it shows its own
// pixels and not those of a window that was mapped over it.
void raiseWindow(WindowId window);

// The window's current content, 32 bits a pixel, or null when it cannot
// be captured.
common::SurfacePtr screenshot(WindowId window);

}  // namespace ostrel::e2e
