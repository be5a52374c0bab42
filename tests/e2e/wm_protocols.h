#pragma once

#include <X11/Xlib.h>

namespace ostrel::e2e {

// Sends `window` a WM_PROTOCOLS message as a window manager would: `protocol`
// names it (WM_DELETE_WINDOW, _NET_WM_PING) and `time` is its timestamp, for
// which a ping's sender may put a serial of its own. The window itself goes
// in the third word, where a ping's answer must carry it.
inline void sendWmProtocol(Display* display, Window window, const char* protocol, long time) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
    event.xclient.data.l[1] = time;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace ostrel::e2e
