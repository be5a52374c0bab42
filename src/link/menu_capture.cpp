#include "menu_capture.h"

namespace ostrel::link {

namespace {
constexpr char ESC = '\x1b';
}

std::optional<std::string> stripMenuData(MenuCapture& capture, std::string_view chunk) {
    std::optional<std::string> completed;
    std::string& buffer = capture.menu_buffer;
    buffer.append(chunk);
    const std::size_t framing = buffer.rfind(MENU_FRAMING);
    if (framing != std::string::npos) {
        // Any ESC before the newest framing means an earlier screen began in
        // this same stretch, or the screen used escapes of its own: it is not a
        // clean single screen, so it is not shown at once.
        if (buffer.find(ESC) >= framing) completed = buffer.substr(0, framing);
        buffer.erase(0, framing + MENU_FRAMING.size());
    }
    if (buffer.size() > MENU_BUFFER_LIMIT) buffer.clear();
    capture.menu_data = buffer;
    return completed;
}

}  // namespace ostrel::link
