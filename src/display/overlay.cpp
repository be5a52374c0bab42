#include "overlay.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/sdl_handles.h"

namespace ostrel::display {

namespace {

inline constexpr int OVERLAY_MARGIN = 2;

std::string withoutCarriageReturns(std::string_view text) {
    std::string result(text);
    std::erase(result, '\r');
    return result;
}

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

// Draws one line with its corner at (OVERLAY_MARGIN, y). Empty lines and a
// missing font draw nothing.
void drawLine(TTF_Font* font, std::string_view line, int y, SDL_Surface* surface) {
    if (!font || line.empty()) return;
    if (y + TTF_FontHeight(font) <= 0) return;  // wholly above the window
    const SDL_Color white{255, 255, 255, 255};
    common::SurfacePtr text(TTF_RenderUTF8_Solid(font, latin1ToUtf8(line).c_str(), white));
    if (!text) return;
    SDL_Rect where{OVERLAY_MARGIN, y, 0, 0};
    SDL_BlitSurface(text.get(), nullptr, surface, &where);
}

}  // namespace

void drawMenuOverlay(const DisplayState& state, std::string_view menu_data,
                     const DisplaySettings& settings, SDL_Surface* surface) {
    const std::string text = withoutCarriageReturns(menu_data);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

    const int spacing = menu_spacing(settings.menu_font_size);
    // The scroll offset is taken from the text as received, CRs included.
    int y =
        OVERLAY_MARGIN - getMenuYOffset(menu_data, state.window_height, settings.menu_font_size);
    std::string_view rest = text;
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (line.find('\0') != std::string_view::npos) return;
        // Below the window no later line can show; lines above it are still
        // checked for NUL.
        if (y >= surface->h && spacing >= 0) return;
        drawLine(state.menu_font.get(), line, y, surface);
        if (end == std::string_view::npos) return;
        rest.remove_prefix(end + 1);
        y += spacing;
    }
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

std::string latin1ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            utf8 += c;
            continue;
        }
        utf8 += static_cast<char>(0xC0 | (code >> 6));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
    return utf8;
}

}  // namespace ostrel::display
