#include "overlay.h"

#include <algorithm>

#include "common/sdl_handles.h"
#include "link/menu_capture.h"

namespace ostrel::display {

namespace {

inline constexpr int OVERLAY_MARGIN = 2;

std::string withoutCarriageReturns(std::string_view text) {
    std::string result(text);
    std::erase(result, '\r');
    return result;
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

bool overlayWanted(const link::LinkState& link, const DisplaySettings& settings) {
    return settings.show_menu && link.show_menu && link.dont_draw_menu == 0;
}

void drawMenuOverlay(const DisplayState& state, const link::LinkState& link,
                     const DisplaySettings& settings, SDL_Surface* surface) {
    const std::string text = withoutCarriageReturns(link.menu_data);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

    const int spacing = link::menu_spacing(settings.menu_font_size);
    // The scroll offset is taken from the text as received, CRs included.
    int y = OVERLAY_MARGIN -
            link::getMenuYOffset(link.menu_data, state.window_height, settings.menu_font_size);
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
