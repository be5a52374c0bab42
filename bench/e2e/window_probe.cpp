#include "window_probe.h"

#include <X11/Xutil.h>

#include <stdexcept>

namespace ostrel::e2e {

namespace {

// A channel's value from a TrueColor pixel, scaled to 8 bits.
Uint8 channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<Uint8>(((pixel & mask) >> shift) * 255 / max);
}

Rgb colourOf(const XImage& image, unsigned long pixel) {
    return {channel(pixel, image.red_mask), channel(pixel, image.green_mask),
            channel(pixel, image.blue_mask)};
}

// Xlib's default handler ends the process on any error; a window that goes
// away while it is read only gives an empty reading.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

WindowProbe::WindowProbe(Window window) : window_(window) {
    XSetErrorHandler(ignoreError);
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display");
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    // Raw rectangles: an event for every drawing request, with nothing to
    // acknowledge in between.
    damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
    XSync(display_, False);
}

WindowProbe::~WindowProbe() {
    XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
}

// Reading pixels can queue events inside Xlib that the descriptor no longer
// announces, so the queue is emptied to the end each time.
int WindowProbe::takeFrames() {
    int frames = 0;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != damage_event_base_ + XDamageNotify) continue;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (!damage.more) ++frames;
    }
    return frames;
}

Rgb WindowProbe::pixel(int x, int y) {
    XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {};
    const Rgb colour = colourOf(*image, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return colour;
}

std::vector<Rgb> WindowProbe::area(const SDL_Rect& rect) {
    std::vector<Rgb> pixels;
    XImage* image =
        XGetImage(display_, window_, rect.x, rect.y, rect.w, rect.h, AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(rect.w) * rect.h);
    for (int y = 0; y < rect.h; ++y) {
        for (int x = 0; x < rect.w; ++x) pixels.push_back(colourOf(*image, XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    return pixels;
}

}  // namespace ostrel::e2e
