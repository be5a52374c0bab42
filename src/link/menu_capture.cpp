#include "menu_capture.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ostrel::link {

namespace {

constexpr char ESC = '\x1b';

// White space that may stand before the menu cursor. LF cannot occur inside
// a line; CR counts because the adapter ends its lines with CR LF.
bool isMenuWhiteSpace(unsigned char c) {
    return c == 9 || c == 11 || c == 12 || c == 13 || (c >= 28 && c <= 32) || c == 133 || c == 160;
}

bool isCursorLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isMenuWhiteSpace(static_cast<unsigned char>(line[i]))) ++i;
    return i < line.size() && line[i] == '>';
}

// 0-based number of the last cursor line; 0 when there is none.
int cursorIndex(std::string_view text) {
    int index = 0;
    int line_number = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        if (isCursorLine(line)) index = line_number;
        if (end == std::string_view::npos) return index;
        start = end + 1;
        ++line_number;
    }
}

// The draw sees the completed screen with the overlay allowed; the caller's
// count of waiting bytes is put back afterwards.
void drawCompletedScreen(LinkState& link, const DrawNow& draw_now) {
    const int saved = link.dont_draw_menu;
    link.dont_draw_menu = 0;
    if (draw_now) draw_now();
    link.dont_draw_menu = saved;
}

}  // namespace

void stripMenuData(LinkState& link, std::string_view chunk, const DrawNow& draw_now) {
    link.menu_buffer.append(chunk);
    const std::size_t framing = link.menu_buffer.rfind(MENU_FRAMING);
    if (framing != std::string::npos) {
        // Any ESC before the newest framing means an earlier screen began in
        // this same stretch, or the screen used escapes of its own: it is not a
        // clean single screen, so it is not shown at once.
        if (link.menu_buffer.find(ESC) >= framing) {
            link.menu_data = link.menu_buffer.substr(0, framing);
            drawCompletedScreen(link, draw_now);
        }
        link.menu_buffer.erase(0, framing + MENU_FRAMING.size());
    }
    if (link.menu_buffer.size() > MENU_BUFFER_LIMIT) link.menu_buffer.clear();
    link.menu_data = link.menu_buffer;
}

int menu_spacing(int menu_font_size) {
    return menu_font_size - 3;
}

int getMenuYOffset(std::string_view menu_data, int window_height, int menu_font_size) {
    // 64-bit arithmetic: the font size comes from the settings file and the
    // line count from the serial stream, and neither may overflow an int here.
    const std::int64_t spacing = menu_spacing(menu_font_size);
    const std::int64_t cursor_top = cursorIndex(menu_data) * spacing;
    const std::int64_t lowest_top = window_height - 2 * spacing;
    if (cursor_top <= lowest_top) return 0;
    return static_cast<int>(std::min<std::int64_t>(cursor_top - lowest_top, INT_MAX));
}

}  // namespace ostrel::link
