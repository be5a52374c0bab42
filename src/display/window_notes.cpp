/*
 * Paints over a picture already drawn on the surface and builds the sentences to show there.
 * Nothing is kept between calls, so both effects must be applied to each new picture; dim first,
 * or the line's text darkens too.
 */
#include "window_notes.h"

#include <algorithm>

#include "common/sdl_handles.h"

namespace ostrel::display {

namespace {
inline constexpr int NOTE_PADDING = 4;
}

void dimSurface(SDL_Surface* surface) {
    common::SurfacePtr shade(
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, common::IMAGE_PIXEL_FORMAT));
    if (!shade) return;
    // Black at alpha 170 of 255 leaves 85/255 of what is below, so a channel at 255 ends near 85.
    SDL_FillRect(shade.get(), nullptr, SDL_MapRGBA(shade->format, 0, 0, 0, 170));
    SDL_SetSurfaceBlendMode(shade.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(shade.get(), nullptr, surface, nullptr);
}

void drawStatusLine(TTF_Font* font, std::string_view text, SDL_Surface* surface) {
    const int line_height = font ? TTF_FontHeight(font) : 16;
    // A font 20 pixels high gives a band of 28; a lower surface is covered whole.
    const int band_height = std::min(surface->h, line_height + 2 * NOTE_PADDING);
    SDL_Rect band{0, surface->h - band_height, surface->w, band_height};
    SDL_FillRect(surface, &band, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!font || text.empty()) return;
    const SDL_Color white{255, 255, 255, 255};
    // SDL_ttf needs a null-terminated string, which a view does not promise, hence the copy.
    common::SurfacePtr rendered(TTF_RenderUTF8_Blended(font, std::string(text).c_str(), white));
    if (!rendered) return;
    SDL_Rect where{NOTE_PADDING, band.y + NOTE_PADDING, 0, 0};
    SDL_BlitSurface(rendered.get(), nullptr, surface, &where);
}

std::string disconnectedLine(const std::string& device_name) {
    return "Adapter disconnected: " + device_name + " \u2014 waiting";
}

std::string noDataLine(const std::string& device_name) {
    return "No data from " + device_name + " \u2014 is this the adapter's port?";
}

}  // namespace ostrel::display
